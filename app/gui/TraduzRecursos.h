#pragma once
#include <QList>
#include <QString>

// One built-in English text of a grid, editor or filter control and the Portuguese text shown instead.
struct ParRecurso {
    QString grupo;     // the control family: "Filtro", "DialogoFiltro", "Grade", "Datas", "Logico", "EditorData", "Operadores", "ListaFiltro"
    QString original;  // the English wording
    QString traducao;  // what the program shows
};

// Makes the interface Portuguese for the whole process: installs Qt's own Brazilian Portuguese
// translation when it is installed, and makes the table below the texts of our grids and editors.
// Call once, before any grid or editor is shown; later calls do nothing.
void TraduzRecursos();

// The fixed table of pairs, in the order they are applied.
const QList<ParRecurso> &RecursosPortugues();

// The text shown for a built-in text of a control family; the original when it has no translation.
// When a pair appears twice the later one wins (the date editor's "Today" is "hoje").
QString TextoRecurso(const QString &grupo, const QString &original);
