/*
 * Binds named fields of an in-memory dataset to Qt editors, in both directions. Display path: the
 * dataset's change signals lead to mostra or mostraCampo, textoDoCampo formats the current row's
 * value with ModeloGrade::Formata, and mostraTexto puts that text into the widget. Write path:
 * editingFinished on an editable QLineEdit calls grava, valorDigitado parses the text by field
 * type, and then EditaSeNecessario and SetValue store it. A refused value puts the stored value
 * back on screen, marks the editor and emits erro. m_mostrando stops text being written back while
 * it is being shown.
 */
#include "app/gui/VinculoCampos.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/Currency.h"
#include "core/Erro.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloGrade.h"
#include "data/RotinasDataSet.h"

namespace {

// Float and currency fields are both typed and parsed as money.
bool ehValor(TFieldType t)
{
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency;
}

QString textoDe(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return QString();
}

void mostraTexto(QWidget *w, const QString &texto)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(texto);
        e->setCursorPosition(0);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        p->setPlainText(texto);
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        t->setPlainText(texto);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(texto);
    }
}

// The value typed for a field of the type; throws a Portuguese message when it is not one.
QVariant valorDigitado(const QString &texto, TFieldType tipo)
{
    const QString t = texto.trimmed();
    // Blank text and date placeholders that hold no digits count as no value and give a null
    // QVariant, which clears the field.
    if (t.isEmpty() || t == QLatin1String("//") || t == QLatin1String("__/__/____"))
        return QVariant();
    if (ehValor(tipo)) {
        QString n = t;
        // A dot is always a thousands separator and a comma the decimal point: "1.234,56" becomes
        // "1234.56" before parsing, and "1.5" is read as 15.
        n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        const auto c = Currency::parse(n);
        if (!c)
            throw ELumexo(QString::fromUtf8("'%1' não é um valor válido.").arg(t));
        return c->toDouble();
    }
    if (tipo == TFieldType::ftDate || tipo == TFieldType::ftDateTime) {
        // The date must match dd/MM/yyyy exactly; a time part, or a date such as "31/02/2024", is
        // refused.
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw ELumexo(QString::fromUtf8("'%1' não é uma data válida.").arg(t));
        return d;
    }
    if (tipo == TFieldType::ftInteger || tipo == TFieldType::ftSmallint) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok)
            throw ELumexo(QString::fromUtf8("'%1' não é um número inteiro válido.").arg(t));
        return v;
    }
    // Other field types get the text as typed, with its surrounding spaces; trimming is used only
    // for the checks above.
    return texto;
}

} // namespace

VinculoCampos::VinculoCampos(QObject *parent)
    : QObject(parent)
{
}

void VinculoCampos::liga(const QString &campo, QWidget *editor, bool editavel)
{
    // The slot captures an index rather than a reference and looks the binding up when the signal
    // fires, because later appends can reallocate the list. Bindings are never removed, so the
    // index stays valid.
    m_ligacoes.append({campo, editor, editavel});
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setReadOnly(!editavel);
        e->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::ClickFocus);
        if (editavel) {
            const int indice = int(m_ligacoes.size()) - 1;
            connect(e, &QLineEdit::editingFinished, this, [this, indice] { grava(m_ligacoes.at(indice)); });
        }
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(editor)) {
        // Multi-line editors are always read-only, whatever editavel says; only a QLineEdit writes
        // back.
        p->setReadOnly(true);
    } else if (auto *t = qobject_cast<QTextEdit *>(editor)) {
        t->setReadOnly(true);
    }
    // The new editor shows the current row at once, or an empty text when no dataset is set.
    mostraCampo(m_ligacoes.last());
}

// Returns the first binding whose name matches, ignoring case; a field bound twice yields only its
// first editor.
QWidget *VinculoCampos::editor(const QString &campo) const
{
    for (const Ligacao &l : m_ligacoes)
        if (l.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return l.editor;
    return nullptr;
}

void VinculoCampos::defineDataSet(TDataSetMemoria *ds)
{
    // Drops every connection from the old dataset to this object, so its signals no longer refresh
    // these editors.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = ds;
    if (ds) {
        connect(ds, &TDataSetMemoria::DadosAlterados, this, [this](int campo) {
            // A negative or out-of-range field index means "anything changed" and refreshes every
            // editor. Otherwise only the editors bound to that field's name are refreshed,
            // ignoring case, and there may be several.
            if (campo < 0 || !m_ds || campo >= m_ds->FieldCount()) {
                mostra();
                return;
            }
            const QString nome = m_ds->Field(campo).Name;
            for (const Ligacao &l : m_ligacoes)
                if (l.campo.compare(nome, Qt::CaseInsensitive) == 0)
                    mostraCampo(l);
        });
        connect(ds, &TDataSetMemoria::Reiniciado, this, &VinculoCampos::mostra);
        connect(ds, &TDataSetMemoria::LinhaRemovida, this, &VinculoCampos::mostra);
        connect(ds, &TDataSetMemoria::LinhaInserida, this, &VinculoCampos::mostra);
        connect(ds, &TDataSetMemoria::EstadoAlterado, this, &VinculoCampos::mostra);
        // m_ds is a QPointer, so once the dataset is destroyed it reads as null and this refresh
        // empties every editor.
        connect(ds, &QObject::destroyed, this, &VinculoCampos::mostra);
    }
    mostra();
}

QString VinculoCampos::textoDoCampo(const QString &campo) const
{
    // RecNo is 1-based, and below 1 there is no current row. ValorNaLinha takes a 0-based row,
    // hence RecNo() - 1.
    if (!m_ds || !m_ds->Active() || m_ds->IsEmpty() || m_ds->RecNo() < 1)
        return QString();
    const int i = m_ds->FieldIndex(campo);
    if (i < 0)
        return QString();
    return ModeloGrade::Formata(m_ds->ValorNaLinha(m_ds->RecNo() - 1, i), int(m_ds->Field(i).DataType));
}

void VinculoCampos::mostraCampo(const Ligacao &l)
{
    if (!l.editor)
        return;
    // While this flag is set, grava returns at once, so text placed into an editor here is never
    // taken as typed input.
    m_mostrando = true;
    // Numbers line up on the right, as in the grids.
    if (auto *e = qobject_cast<QLineEdit *>(l.editor.data()); e && m_ds) {
        const int i = m_ds->FieldIndex(l.campo);
        if (i >= 0) {
            const TFieldType t = m_ds->Field(i).DataType;
            const bool numero = ehValor(t) || t == TFieldType::ftInteger || t == TFieldType::ftSmallint;
            e->setAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    mostraTexto(l.editor, textoDoCampo(l.campo));
    m_mostrando = false;
}

void VinculoCampos::mostra()
{
    for (const Ligacao &l : m_ligacoes)
        mostraCampo(l);
}

void VinculoCampos::grava(const Ligacao &l)
{
    // Nothing is written without a visible editable editor and an open, non-empty dataset.
    if (m_mostrando || !l.editor || !l.editavel || !m_ds || !m_ds->Active() || m_ds->IsEmpty())
        return;
    const QString texto = textoDe(l.editor);
    // Leaving an editor without changing its text does not put the dataset into edit state.
    if (texto == textoDoCampo(l.campo))
        return;
    const int i = m_ds->FieldIndex(l.campo);
    if (i < 0)
        return;
    try {
        const QVariant valor = valorDigitado(texto, m_ds->Field(i).DataType);
        EditaSeNecessario(*m_ds);
        m_ds->SetValue(l.campo, valor);
        // A value that is accepted clears the refusal mark and tooltip left by an earlier refused
        // value.
        if (l.editor->property("lumexoRecusado").toBool()) {
            l.editor->setToolTip(QString());
            l.editor->setProperty("lumexoRecusado", false);
        }
    } catch (const ELumexo &e) {
        // The field shows the value kept again; why the typed one was refused stays on the field.
        mostraCampo(l);
        l.editor->setToolTip(QString::fromUtf8("\"%1\" recusado: %2").arg(texto, e.Message()));
        l.editor->setProperty("lumexoRecusado", true);
        emit erro(e.Message());
    }
}

// Non-editable bindings are skipped. For the rest, grava writes only values whose text differs
// from the stored one.
void VinculoCampos::gravaEditores()
{
    for (const Ligacao &l : m_ligacoes)
        if (l.editavel)
            grava(l);
}
