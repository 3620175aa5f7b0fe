#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Turns the schema catalogue into the model classes' data (build time, see model/CMakeLists.txt).

struct PropriedadeDescrita {
    QString propriedade;      // property name (NomePropriedadeModelo of the column)
    QString coluna;           // exact column name
    char tipo = 'S';          // 'S' string, 'I' Integer, 'C' Currency, 'D' TDateTime, 'B' Boolean
    QString titulo;           // caption when it differs from the column, else empty
    QString atributoAnterior; // column named by an extra annotation before the property's own, else empty
};

struct ClasseDescrita {
    QString valorEnum; // "ttbCOR_MOVCONT"
    QString classe;    // "TCOR_MOVCONT"
    QList<PropriedadeDescrita> propriedades;
};

// The classes of every catalogued table that has a model class, in catalogue-enumeration order.
// Tables of the file outside the enumeration (or of an alias without a directory) get no class.
// Throws ELumexo naming the line for a malformed file, an unknown column type or two columns of a
// table that would give the same property name.
QList<ClasseDescrita> DescreveClasses(const QByteArray &catalogo);

// The C++ source that defines the data declared in model/ClassesGeradas.h.
QByteArray EmiteFonte(const QList<ClasseDescrita> &classes);
