#pragma once
#include <QString>

class QAbstractItemView;

// Shows the empty-grid text in the middle of a grid that has no rows.
void MostraGradeVazia(QAbstractItemView *grade);
// The text shown (the program's translation step sets it once for the whole process).
void DefineTextoGradeVazia(const QString &texto);
QString TextoGradeVazia();
