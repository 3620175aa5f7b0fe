/*
 * Shared body of the dialogs that change one code into another. The constructor lays out two
 * read-only code fields, each with a lookup button wired to a pure virtual search that the derived
 * dialog implements. The derived search or the caller fills a field through
 * defineOrigem/defineAlterado, which also sets its "given" flag. Ok checks both flags before
 * accepting.
 */
#include "lookup/DialogoAlteraCodigo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/Mensagens.h"

DialogoAlteraCodigo::DialogoAlteraCodigo(const QString &titulo, const QString &prefixo, const QString &rotuloAtual,
                                         const QString &mensagemEmBranco, QWidget *parent)
    : QDialog(parent), FMensagemEmBranco(mensagemEmBranco)
{
    // The prefix only shapes the object names: "CST" gives the dialog name frmAlteraCST.
    setObjectName(QStringLiteral("frmAltera") + prefixo);
    setWindowTitle(titulo);
    setModal(true);
    // A dialog to answer, not a window to keep: title and close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *g = new QGridLayout(this);
    // Builds one row of the grid: label in column 0, read-only edit in column 1, lookup button in
    // column 2. It returns the button, and the created edit is written through the reference
    // parameter.
    auto linha = [&](int r, const QString &rotulo, const QString &sufixo, QLineEdit *&edt) {
        g->addWidget(new QLabel(rotulo, this), r, 0);
        edt = new QLineEdit(this);
        edt->setObjectName(QStringLiteral("edt") + prefixo + sufixo);
        edt->setReadOnly(true);
        edt->setMaxLength(4);
        // The width fits four zeros in the current font plus 24 pixels of margin, matching the
        // four-character limit.
        edt->setFixedWidth(edt->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 24);
        g->addWidget(edt, r, 1);
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("btn") + prefixo + sufixo);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(QStringLiteral("Buscar"));
        // Lookup buttons are not auto-default, so Enter in the dialog does not fire a lookup.
        b->setAutoDefault(false);
        g->addWidget(b, r, 2);
        return b;
    };
    QPushButton *bOrigem = linha(0, rotuloAtual, QStringLiteral("_Origem"), edtOrigem);
    QPushButton *bAlterado = linha(1, QStringLiteral("Alterar para ->"), QStringLiteral("_Alterado"), edtAlterado);
    // The lambdas call the virtual lookups only when a button is clicked, after construction has
    // finished, so the derived class's override runs rather than the pure virtual.
    connect(bOrigem, &QPushButton::clicked, this, [this] { buscaOrigem(); });
    connect(bAlterado, &QPushButton::clicked, this, [this] { buscaAlterado(); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &DialogoAlteraCodigo::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    g->addLayout(botoes, 2, 0, 1, 3);
    // The empty column 3 takes any extra width, so the label, field and button columns keep their
    // natural sizes.
    g->setColumnStretch(3, 1);
}

void DialogoAlteraCodigo::defineOrigem(const QString &codigo)
{
    FOrigem = codigo;
    // The flag, not the text, records that a code was given, so an empty string set here still
    // passes the check in Ok.
    FTemOrigem = true;
    edtOrigem->setText(codigo);
}

void DialogoAlteraCodigo::defineAlterado(const QString &codigo)
{
    FAlterado = codigo;
    FTemAlterado = true;
    edtAlterado->setText(codigo);
}

void DialogoAlteraCodigo::Ok()
{
    if (FTemOrigem && FTemAlterado) {
        // The fields are read-only and set only together with the flags, so this re-reads the same
        // values set by defineOrigem/defineAlterado.
        FOrigem = edtOrigem->text();
        FAlterado = edtAlterado->text();
        accept();
        return;
    }
    // With either code missing, the person sees the message and the dialog closes as rejected
    // rather than staying open.
    TMensagens::MSG_Erro(FMensagemEmBranco);
    reject();
}
