#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "model/Tipos.h"

// The column annotation every model property carries: exact column name, display caption, key flag.
class TCampoModel {
public:
    TCampoModel(const QString &aName, const QString &aTitulo, bool aChave) : Name(aName), Titulo(aTitulo), Chave(aChave) {}
    QString Name;
    QString Titulo;
    bool Chave = false;
};

// Kinds of model property; each has the type name the data-access code switches on.
enum class TTipoPropriedade { String, Integer, Currency, DateTime, Boolean };

// Type name of a property kind: "string", "Integer", "Currency", "TDateTime", "Boolean".
QString NomeTipoPropriedade(TTipoPropriedade tipo);

// One published property of a model class.
struct TPropriedadeModelo {
    QString Nome;
    TTipoPropriedade Tipo = TTipoPropriedade::String;
    QList<TCampoModel> Atributos; // exactly one, except the one irregular property
    QString NomeTipo() const { return NomeTipoPropriedade(Tipo); }
};

class TClasseBase;

// The run-time description of a model class ("TCOR_MOVCONT"): its properties in column order.
class TClasseModelo {
public:
    QString Nome;
    TTabelas Tabela = TTabelas(0);
    QList<TPropriedadeModelo> Propriedades;

    // Position of a property by exact name; -1 when the class has none.
    int IndicePropriedade(const QString &nome) const;
    // A new object of this class with every property empty (text "", numbers 0, no date).
    std::unique_ptr<TClasseBase> Cria() const;
};

// A model object: one value per property of its class, read and written by property name.
class TClasseBase {
public:
    explicit TClasseBase(const TClasseModelo &classe);

    const TClasseModelo &Classe() const { return *m_classe; }
    QString ClassName() const { return m_classe->Nome; }

    // Value of a property as a variant (QString, int, Currency, double day number, bool);
    // an invalid variant when the class has no such property.
    QVariant Propriedade(const QString &nome) const;
    // Writes a value converted to the property's type; ELumexo when the class has no such property.
    void DefinePropriedade(const QString &nome, const QVariant &valor);

    // Value of the property at a position of the class's list.
    QVariant Valor(int indice) const { return m_valores.at(indice); }
    // Writes the property at a position, converted to its type (null gives the empty value).
    void DefineValor(int indice, const QVariant &valor);

private:
    const TClasseModelo *m_classe;
    QVariantList m_valores;
};

// The class registry: the model class registered under a name ("T" + class prefix + table); nullptr
// for a name without a class (TVEN_NOTAIG and the other tables the ERP keeps without one).
const TClasseModelo *ProcuraClasseModelo(const QString &nomeClasse);
// The model class of a catalogued table; nullptr when it has none.
const TClasseModelo *ClasseModeloDaTabela(TTabelas tabela);
// Every registered model class, in catalogue order.
QList<const TClasseModelo *> ClassesModelo();
