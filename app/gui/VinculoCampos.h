#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TDataSetMemoria;

// Binds editors of a window to the fields of one in-memory dataset, both ways: each editor shows
// its field in the current row, formatted by the field's type, and an editable editor writes what
// the person typed back into that field (the dataset is put into edit state; the row is saved when
// the person moves to another row or presses the navigator's save). Handles QLineEdit (text,
// numbers in Brazilian form, dates dd/mm/aaaa), QLabel and QPlainTextEdit/QTextEdit.
// With no dataset, or when the dataset goes away, every editor is empty.
class VinculoCampos : public QObject {
    Q_OBJECT
public:
    explicit VinculoCampos(QObject *parent = nullptr);

    // Binds `editor` to `campo` (name in any case); `editavel` lets the person change it.
    void liga(const QString &campo, QWidget *editor, bool editavel = false);
    // Points every editor at `ds` (may be null) and shows its current row.
    void defineDataSet(TDataSetMemoria *ds);
    TDataSetMemoria *dataSet() const { return m_ds; }
    // The editor bound to a field, or null.
    QWidget *editor(const QString &campo) const;
    // Writes what an editable editor shows into the dataset, when it differs (a value being typed
    // reaches the dataset before an import reads it).
    void gravaEditores();
    // Shows the current row again in every editor.
    void mostra();

signals:
    // A value the dataset refused, in Portuguese.
    void erro(const QString &mensagem);

private:
    struct Ligacao {
        QString campo;
        QPointer<QWidget> editor;
        bool editavel = false;
    };
    void mostraCampo(const Ligacao &l);
    void grava(const Ligacao &l);
    QString textoDoCampo(const QString &campo) const;

    QPointer<TDataSetMemoria> m_ds;
    QList<Ligacao> m_ligacoes;
    bool m_mostrando = false;
};
