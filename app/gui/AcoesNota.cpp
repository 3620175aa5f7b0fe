/*
 * Connects the invoice window's lookup buttons, tax-code buttons, shortcut keys and company combo
 * to edits of the header (NotaC), the items (NotaI) and the installments (NotaV), which are always
 * fetched from PaginasNota when an action runs. Each action and button passes first through
 * recusaDuranteOperacao, which turns the request down while the busy callback says an operation is
 * running. A lookup opens the standard query dialog and, when it returns true, copies the chosen
 * fields from the looked-up table into the current row. The company combo is watched for losing
 * focus, which checks that the header has a company.
 */
#include "app/gui/AcoesNota.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTimer>
#include <QToolButton>

#include "app/gui/PaginasNota.h"
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"
#include "erpdb/DM_BDE.h"
#include "lookup/TFConsulta.h"
#include "lookup/TfrmAlteraCSOSN.h"
#include "lookup/TfrmAlteraCST.h"
#include "lookup/TfrmConsultaPadrao.h"
#include "model/Valida.h"
#include "staging/EdicaoNota.h"

using EdicaoNota::Copias;

namespace {

// Controls that may take the focus from the company combo without the check.
const char *const kSemChecagem[] = {"dxbtnCarregaxml", "dxbtnCarregaxmlcte", "dxbtnCarregaxmlOC", "dxbtnFechar"};

// True only for a dataset that exists, is active and has at least one row; most actions do nothing
// without this.
bool temLinha(const TDataSetMemoria *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

} // namespace

// The actions are created here as children of the window. The shortcut loop further down finds
// them by object name, so every cria call must come before it.
AcoesNota::AcoesNota(QWidget *janela, PaginasNota *paginas)
    : QObject(janela), m_janela(janela), m_paginas(paginas)
{
    // A lookup into the header: the chosen row of the table copied into NotaC.
    auto cabecalho = [this](TTipoInformacao tipo, Copias copias) {
        // tipo and copias are captured by value, because the action runs long after this factory
        // has returned.
        return [this, tipo, copias] {
            if (!temLinha(m_paginas->NotaC()) || !AbrirConsultaPadrao(tipo, m_janela))
                return;
            EdicaoNota::CopiaCampos(*m_paginas->NotaC(), *TConf::TabelaDoTipo(tipo), copias);
        };
    };
    // A lookup into the current row of a dataset, optionally into every row.
    auto linhaAtual = [this](std::function<TDataSetMemoria *()> alvo, TTipoInformacao tipo, const QString &campo,
                             const QString &coluna) {
        // alvo is called when the action runs, so the action always uses the dataset the pages
        // hold at that moment.
        return [this, alvo, tipo, campo, coluna] {
            TDataSetMemoria *ds = alvo();
            if (!temLinha(ds) || !AbrirConsultaPadrao(tipo, m_janela))
                return;
            EdicaoNota::CopiaCampos(*ds, *TConf::TabelaDoTipo(tipo), {{campo, coluna}});
            AplicarParaTodos(ds, {campo});
        };
    };
    auto notaI = [this] { return m_paginas->NotaI(); };
    auto notaV = [this] { return m_paginas->NotaV(); };

    // Copies four destination fields into the header, plus the stock flag when both tables have
    // it. The destination's "Gera Duplicata" value then goes to the callback, if one is set.
    cria("actBusca_Destin", QString::fromUtf8("Busca Destinação"), "btnBusca_Destin", [this] {
        if (!temLinha(m_paginas->NotaC()) || !AbrirConsultaPadrao(TTipoInformacao::tpiDestin, m_janela))
            return;
        TTabelaErp &destin = *TConf::TabelaDoTipo(TTipoInformacao::tpiDestin);
        Copias copias = {{QStringLiteral("Codigo_da_Destinacao"), QStringLiteral("Codigo da Destinacao")},
                         {QStringLiteral("Descricao_da_Destinacao"), QStringLiteral("Descricao da Destinacao")},
                         {QStringLiteral("CFO"), QStringLiteral("CFO")},
                         {QStringLiteral("Tipo_Movimento_Estoque"), QStringLiteral("Tipo Movimento Estoque")}};
        // The stock flag travels with the destination where the register has it.
        if (destin.HasField(QStringLiteral("Atualiza Estoque")) && m_paginas->NotaC()->HasField(QStringLiteral("Atualiza_Estoque")))
            copias.append({QStringLiteral("Atualiza_Estoque"), QStringLiteral("Atualiza Estoque")});
        EdicaoNota::CopiaCampos(*m_paginas->NotaC(), destin, copias);
        if (m_geraDuplicata)
            m_geraDuplicata(destin.Value(QStringLiteral("Gera Duplicata")).toString());
    });
    cria("act_Busca_Represen", QStringLiteral("Busca Representante/Vendedor"), "btnBusca_Represen",
         cabecalho(TTipoInformacao::tpiRepresen,
                   {{QStringLiteral("Codigo_do_Representante"), QStringLiteral("Codigo do Representante")},
                    {QStringLiteral("Nome_Fantasia_Represent"), QStringLiteral("Nome Fantasia Represent")},
                    {QStringLiteral("Comissao_do_Representante"), QStringLiteral("Comissao do Representante")}}));
    cria("act_Busca_TbPreco", QStringLiteral("Busca Tabela de Preco"), "btnBusca_TbPreco",
         cabecalho(TTipoInformacao::tpiTbPrCab,
                   {{QStringLiteral("Codigo_da_Tabela"), QStringLiteral("Codigo da Tabela")}}));
    // The payment condition changes the header and is also given the installments dataset, which
    // may be null here.
    cria("act_Busca_condpagto", QString::fromUtf8("Busca Condição de Pagamento"), "btnBusca_condpagto", [this] {
        if (!temLinha(m_paginas->NotaC()) || !AbrirConsultaPadrao(TTipoInformacao::tpiCondPagto, m_janela))
            return;
        EdicaoNota::AplicaCondicaoPagamento(*TConf::TabelaDoTipo(TTipoInformacao::tpiCondPagto), *m_paginas->NotaC(),
                                            m_paginas->NotaV());
    });
    cria("act_Busca_Transpor", QStringLiteral("Busca Transportadora"), "btnBusca_Transpor",
         cabecalho(TTipoInformacao::tpiTranspor,
                   {{QStringLiteral("Codigo_da_Transportadora"), QStringLiteral("Codigo da Transportadora")},
                    {QStringLiteral("Nome_Fantasia_Transport"), QStringLiteral("Nome Fantasia Transport")},
                    {QStringLiteral("Placa_do_Veiculo"), QStringLiteral("Placa do Veiculo")},
                    {QStringLiteral("UF_Veiculo"), QStringLiteral("UF Veiculo")},
                    {QStringLiteral("RNTC_Veiculo"), QStringLiteral("RNTC Veiculo")}}));
    cria("actBusca_TbPrCab", QString::fromUtf8("Busca Tabela de Preço"), "btnBusca_TbPrCab",
         linhaAtual(notaI, TTipoInformacao::tpiTbPrCabI, QStringLiteral("Codigo_da_Tabela"),
                    QStringLiteral("Codigo da Tabela")));
    cria("actBusca_ContaNotaECP", QStringLiteral("Busca Conta"), "btnBusca_ContaNotaECP",
         linhaAtual(notaV, TTipoInformacao::tpiConta, QStringLiteral("Codigo_da_Conta"),
                    QStringLiteral("Codigo da Conta")));
    cria("actBusca_TpPagtoNotaECP", QStringLiteral("Busca Tipo de Pagamento"), "btnBusca_TpPagtoNotaECP",
         linhaAtual(notaV, TTipoInformacao::tpiTpPagtoEP, QStringLiteral("Forma_de_Pagamento"),
                    QStringLiteral("Tipo do Pagamento")));
    cria("act_Busca_Cartao", QString::fromUtf8("Busca Cartão"), "btnBusca_Cartao",
         linhaAtual(notaV, TTipoInformacao::tpiCartao, QStringLiteral("Nome_do_Cartao"),
                    QStringLiteral("Nome do Cartao")));

    // Clears one installment field of the current row; it needs no lookup, only an installment
    // row.
    auto limpa = [this](const QString &campo) {
        return [this, campo] {
            if (temLinha(m_paginas->NotaV()))
                EdicaoNota::LimpaCampos(*m_paginas->NotaV(), {campo});
        };
    };
    liga("btnLimpaConta", limpa(QStringLiteral("Codigo_da_Conta")));
    liga("btnLimpaTpPagto", limpa(QStringLiteral("Forma_de_Pagamento")));
    liga("btnLimpaCartao", limpa(QStringLiteral("Nome_do_Cartao")));
    // Unlike the lookups, an empty installment list is accepted here: NotaV need only be active,
    // while the header must have a row.
    liga("btnIncluiParcela", [this] {
        if (m_paginas->NotaV() && m_paginas->NotaV()->Active() && temLinha(m_paginas->NotaC()))
            EdicaoNota::IncluiParcela(*m_paginas->NotaV(), *m_paginas->NotaC());
    });
    // Only checks that the installments dataset exists.
    liga("btnExcluiParcela", [this] {
        if (m_paginas->NotaV())
            EdicaoNota::ExcluiParcela(*m_paginas->NotaV());
    });
    // Editor text still being typed is moved into the dataset first, or the row would be written
    // without it.
    liga("btnGravaParcela", [this] {
        if (m_paginas->NotaV() && m_paginas->NotaV()->Active()) {
            m_paginas->gravaEditores();
            GravaSeNecessario(*m_paginas->NotaV());
        }
    });
    liga("btnAlteraCST", [this] { AlteraCST(); });
    liga("btnAlteraCSOSN", [this] { AlteraCSOSN(); });

    // F1 is set here and again in the loop below, which also adds it to the tool tip.
    m_buscaProduto = cria("actBusca_Produto", QStringLiteral("Busca produto"), "btnBusca_Produto", [this] { BuscaProduto(); });
    m_buscaProduto->setToolTip(QStringLiteral("Busca produto"));
    m_buscaProduto->setStatusTip(QStringLiteral("F1"));
    m_buscaProduto->setShortcut(QKeySequence(Qt::Key_F1));

    // A key for every lookup and tax-code button, told in its tool tip. F2 stays the grids' edit
    // key, F5 "Atualizar" and F10 the desktop's menu key.
    struct Atalho {
        const char *acao;
        const char *botao;
        QKeySequence tecla;
    };
    const Atalho atalhos[] = {
        {"actBusca_Produto", "btnBusca_Produto", QKeySequence(Qt::Key_F1)},
        {"actBusca_Destin", "btnBusca_Destin", QKeySequence(Qt::Key_F3)},
        {"act_Busca_Represen", "btnBusca_Represen", QKeySequence(Qt::Key_F4)},
        {"act_Busca_TbPreco", "btnBusca_TbPreco", QKeySequence(Qt::Key_F6)},
        {"act_Busca_condpagto", "btnBusca_condpagto", QKeySequence(Qt::Key_F7)},
        {"act_Busca_Transpor", "btnBusca_Transpor", QKeySequence(Qt::Key_F8)},
        {"actBusca_TbPrCab", "btnBusca_TbPrCab", QKeySequence(Qt::Key_F9)},
        {"actBusca_ContaNotaECP", "btnBusca_ContaNotaECP", QKeySequence(Qt::Key_F11)},
        {"actBusca_TpPagtoNotaECP", "btnBusca_TpPagtoNotaECP", QKeySequence(Qt::Key_F12)},
        {"act_Busca_Cartao", "btnBusca_Cartao", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
        {nullptr, "btnAlteraCST", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {nullptr, "btnAlteraCSOSN", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
    };
    // Keys are shown in the platform's native text, so the tool tip reads like "Busca produto
    // (F1)" for the action and the same for its button.
    for (const Atalho &a : atalhos) {
        const QString tecla = a.tecla.toString(QKeySequence::NativeText);
        QToolButton *b = m_paginas->botao(QString::fromLatin1(a.botao));
        // An entry whose action name finds no action falls through to the button branch, the same
        // as an entry with no action.
        if (QAction *acao = a.acao ? this->acao(QString::fromLatin1(a.acao)) : nullptr) {
            acao->setShortcut(a.tecla);
            acao->setToolTip(QStringLiteral("%1 (%2)").arg(acao->text(), tecla));
        } else if (b) {
            // A button without an action: the key clicks it while it can be clicked.
            auto *atalho = new QAction(b->text(), m_janela);
            atalho->setObjectName(QStringLiteral("atalho_") + QString::fromLatin1(a.botao));
            atalho->setShortcut(a.tecla);
            m_janela->addAction(atalho);
            connect(atalho, &QAction::triggered, b, [b] {
                if (b->isEnabled())
                    b->click();
            });
        }
        if (b)
            b->setToolTip(QStringLiteral("%1 (%2)").arg(b->text(), tecla));
    }

    QComboBox *empresa = m_paginas->cbEmpresa();
    // activated fires only on a choice made by the user. It does nothing while the header has no
    // row or for an index below zero.
    connect(empresa, &QComboBox::activated, this, [this, empresa](int indice) {
        if (!temLinha(m_paginas->NotaC()) || indice < 0)
            return;
        const QString codigo = empresa->itemData(indice).toString();
        if (recusaDuranteOperacao()) {
            // While an operation is running the combo goes back to the header's company; findData
            // gives -1 for a code it lacks, which clears the combo.
            empresa->setCurrentIndex(empresa->findData(m_paginas->NotaC()->Value(QStringLiteral("Codigo_da_Empresa"))));
            return;
        }
        // Choosing the company already in the header changes nothing.
        if (m_paginas->NotaC()->Value(QStringLiteral("Codigo_da_Empresa")).toString() == codigo)
            return;
        // Items, installments and referenced documents are keyed by the company as the header is.
        EdicaoNota::TrocaEmpresa(*m_paginas->NotaC(), m_paginas->NotaI(), m_paginas->NotaR(), m_paginas->NotaV(), codigo);
    });
    // Needed by eventFilter, which checks the company on focus-out.
    empresa->installEventFilter(this);
}

AcoesNota::~AcoesNota() = default;

// Makes an action named nome and adds it to the window, so its shortcut works anywhere in the
// window and acao() can find it. Clicking the button triggers the action, and enabling or
// disabling the action does the same to the button. A missing button is skipped, and the action
// still works.
QAction *AcoesNota::cria(const char *nome, const QString &legenda, const char *botao, std::function<void()> executa)
{
    auto *a = new QAction(legenda, m_janela);
    a->setObjectName(QString::fromLatin1(nome));
    m_janela->addAction(a);
    connect(a, &QAction::triggered, this, [this, executa = std::move(executa)] {
        if (!recusaDuranteOperacao())
            executa();
    });
    if (QToolButton *b = m_paginas->botao(QString::fromLatin1(botao))) {
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
    return a;
}

// A button with no action: clicking it runs executa, under the same refusal check. Any key for it
// comes from the shortcut loop.
void AcoesNota::liga(const char *botao, const std::function<void()> &executa)
{
    if (QToolButton *b = m_paginas->botao(QString::fromLatin1(botao)))
        connect(b, &QToolButton::clicked, this, [this, executa] {
            if (!recusaDuranteOperacao())
                executa();
        });
}

// With no busy callback, or while it reports idle, nothing is refused. When busy, the refusal
// callback runs (if set) and the caller must skip its work.
bool AcoesNota::recusaDuranteOperacao() const
{
    if (!m_ocupado || !m_ocupado())
        return false;
    if (m_recusa)
        m_recusa();
    return true;
}

QAction *AcoesNota::acao(const QString &nome) const
{
    return m_janela->findChild<QAction *>(nome);
}

void AcoesNota::defineConsultaProdutos(TFConsulta *consulta)
{
    m_consulta = consulta;
}

// When no window was given from outside, one is made on first use and kept in m_consultaPropria; a
// window given from outside is only pointed to.
TFConsulta *AcoesNota::consultaProdutos()
{
    if (!m_consulta) {
        m_consultaPropria = std::make_unique<TFConsulta>(m_janela);
        m_consulta = m_consultaPropria.get();
    }
    return m_consulta;
}

// Runs the product query as a modal dialog. An empty Item_Selecionado means nothing was chosen. A
// choice puts the current item row into edit if needed and sets its Codigo_do_Item.
void AcoesNota::BuscaProduto()
{
    TDataSetMemoria *itens = m_paginas->NotaI();
    if (!temLinha(itens))
        return;
    TFConsulta *consulta = consultaProdutos();
    consulta->exec();
    if (consulta->Item_Selecionado.isEmpty() || !m_paginas->NotaI())
        return;
    EditaSeNecessario(*itens);
    itens->SetValue(QStringLiteral("Codigo_do_Item"), consulta->Item_Selecionado);
}

namespace {

// Replaces `de` by `para` in the field of every item.
void trocaEmTodos(TDataSetMemoria &itens, const QString &campo, const QString &de, const QString &para)
{
    // The loop moves the cursor, so the record number is saved first. It is put back only if it is
    // still within 1..RecordCount.
    const int atual = itens.RecNo();
    {
        // The suspension lasts for the loop and the final CheckBrowseMode only; it ends before the
        // cursor is put back.
        ControlesSuspensos suspensos(itens);
        for (itens.First(); !itens.Eof(); itens.Next()) {
            if (itens.Value(campo).toString() == de) {
                EditaSeNecessario(itens);
                itens.SetValue(campo, para);
            }
        }
        // Makes sure the last changed row is not left in edit.
        itens.CheckBrowseMode();
    }
    if (atual > 0 && atual <= itens.RecordCount())
        itens.SetRecNo(atual);
}

} // namespace

// The normal-regime code is held in Tipo_Tributacao.
void AcoesNota::AlteraCST()
{
    TfrmAlteraCST dlg(m_janela);
    alteraCodigo(dlg, QStringLiteral("Tipo_Tributacao"));
}

void AcoesNota::AlteraCSOSN()
{
    TfrmAlteraCSOSN dlg(m_janela);
    alteraCodigo(dlg, QStringLiteral("CSOSN"));
}

// Shared by both tax-code dialogs; campo chooses which item field they replace.
void AcoesNota::alteraCodigo(DialogoAlteraCodigo &dlg, const QString &campo)
{
    TDataSetMemoria *itens = m_paginas->NotaI();
    if (!temLinha(itens))
        return;
    // The current item's code is the one offered for replacement in every item.
    dlg.defineOrigem(itens->Value(campo).toString());
    // For example, with the current item at "102" and "500" chosen, every item whose field is
    // "102" becomes "500" and items with other codes stay as they are. The dialog's origem is
    // used, so the user may have changed it from the value offered.
    if (dlg.exec() == QDialog::Accepted)
        trocaEmTodos(*itens, campo, dlg.origem(), dlg.alterado());
}

// No check is made when the focus goes to one of the load or close buttons. Otherwise FValida is
// made anew on every call, even when no message follows.
void AcoesNota::ChecaEmpresa(QWidget *destino)
{
    if (destino)
        for (const char *nome : kSemChecagem)
            if (destino->objectName() == QLatin1String(nome))
                return;
    FValida = std::make_unique<TValida>();
    TDataSetMemoria *cab = m_paginas->NotaC();
    if (!cab || !cab->Active())
        return;
    // Only a header row whose company is blank or only spaces gets the message.
    if (cab->IsEmpty() || !cab->Value(QStringLiteral("Codigo_da_Empresa")).toString().trimmed().isEmpty())
        return;
    FValida->Controller(QStringLiteral("cbEmpresa"), QStringLiteral("Informe a Empresa"));
    QComboBox *empresa = m_paginas->cbEmpresa();
    // Focus goes back on the next turn of the event loop, after the current focus change has
    // finished, and only if the combo can still take it.
    QTimer::singleShot(0, empresa, [empresa] {
        if (empresa->isVisible() && empresa->isEnabled())
            empresa->setFocus();
    });
}

bool AcoesNota::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_paginas->cbEmpresa() && evento->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent *>(evento)->reason();
        // Switching to another program or opening a popup is not leaving the field.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            ChecaEmpresa(QApplication::focusWidget());
    }
    // Events are only watched, never consumed.
    return QObject::eventFilter(objeto, evento);
}
