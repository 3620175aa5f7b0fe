#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "data/DataSet.h"

// Checks that a value was entered and, when not, marks the window control where it belongs with a
// message (through the UI port, which also moves the focus there). The instance keeps the marks it
// made, the validation summary of one run; the window replaces the instance before each run.
class TValida {
public:
    // True when field `Campo` of the dataset's current row holds a value; otherwise marks `Controle`
    // with `Mensagem` and returns false.
    bool Campo(const QString &Controle, const TDataSet &Dados, const QString &Campo, const QString &Mensagem);
    // Marks `Controle` with `Mensagem` unconditionally.
    void Controller(const QString &Controle, const QString &Mensagem);

    // The value-present rule by field type: text and float when their text is not empty, integer and
    // currency when greater than zero, dates when not zero, any other type always.
    static bool TemValor(TFieldType tipo, const QVariant &valor);

    // Marks made by this instance, control and message, in order.
    const QList<QPair<QString, QString>> &Marcas() const { return m_marcas; }

private:
    void marca(const QString &controle, const QString &mensagem);
    QList<QPair<QString, QString>> m_marcas;
};
