/*
 * Product lookup dialog. The person picks a search column in the combo and types a value;
 * Pesquisar runs a parameterised LIKE query on the ERP item table, copies the result into an
 * in-memory dataset shown through ModeloGrade, and choosing a row returns its code. The option and
 * value are loaded from the INI file on each showing and saved on every close, and each showing
 * after the first in a run repeats the saved search at once. Enter or F2 in the value field
 * searches, Enter reaching the dialog chooses, F3 or F1 moves to the value, and Escape closes.
 */
#include "lookup/TFConsulta.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Bibliot.h"
#include "core/Mensagens.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloGrade.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "lookup/CopiaDataSet.h"
#include "lookup/GradeVazia.h"

namespace {

// INI section and keys that carry the last option text and value between showings and runs.
const QString kSecao = QStringLiteral("CONSULTA_ITENS");
const QString kOpcao = QStringLiteral("OPCAO_PESQUISA");
const QString kValor = QStringLiteral("VALOR_PESQUISA");

struct Opcao {
    const char *texto;
    const char *coluna;
};
// The option text itself is what is saved and matched back with findText, so changing a text here
// loses a saved choice until one is picked again.
const Opcao kOpcoes[] = {
    {"1 - Descrição", "Descricao do Item"},
    {"2 - Código", "Codigo do Item"},
    {"3 - Cód. Fornecedor", "Codigo Fornecedor"},
    {"4 - Marca", "Descricao da Marca"},
    {"5 - Família", "Descricao da Familia"},
    {"6 - Grupo", "Descricao do Grupo"},
};

// Grid columns: field, caption, width (0 = default).
const ColunaGrade kColunas[] = {
    {QStringLiteral("Cod_Item"), QStringLiteral("Cód. do Item"), 84},
    {QStringLiteral("Descricao do Item"), QStringLiteral("Descrição do Item"), 228},
    {QStringLiteral("Unidade Fiscal"), QStringLiteral("UN"), 26},
    {QStringLiteral("Unidade Interna"), QStringLiteral("UI"), 23},
    {QStringLiteral("Tipo do Item"), QStringLiteral("T"), 0},
    {QStringLiteral("Descricao da Familia"), QStringLiteral("Família"), 123},
    {QStringLiteral("Grupo"), QStringLiteral("Grupo"), 123},
    {QStringLiteral("Marca"), QStringLiteral("Marca"), 123},
    {QStringLiteral("Descricao da Cor_Tecido"), QStringLiteral("Cor"), 123},
    {QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor"), 120},
    {QStringLiteral("NCM"), QStringLiteral("NCM"), 77},
};

// Without a data module (tests of the window alone) the first-showing flag lives here.
bool g_primeiraSemModulo = true;

// The flag lives in the data module when there is one, so it is shared across the whole run;
// otherwise it lives in a file-local global.
bool &primeiraConsulta()
{
    return DM_BDE ? DM_BDE->FPrimeiraConsulta : g_primeiraSemModulo;
}

} // namespace

TFConsulta::TFConsulta(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FConsulta"));
    setWindowTitle(QStringLiteral("Consulta Produtos"));
    setModal(true);
    // A dialog to answer, not a window to keep: title and close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *l = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QString::fromUtf8("Opções"), this);
    grupo->setObjectName(QStringLiteral("dxRibbonOpcoes"));
    auto *lg = new QHBoxLayout(grupo);
    lg->addWidget(new QLabel(QString::fromUtf8("Opções Pesquisa"), grupo));
    cbOpcoes = new QComboBox(grupo);
    cbOpcoes->setObjectName(QStringLiteral("cbOpcoesPesquisa"));
    for (const Opcao &o : kOpcoes)
        cbOpcoes->addItem(QString::fromUtf8(o.texto));
    // Starts with no option chosen, so a search without a restored or picked option stops at the
    // "Informe a Opção" warning.
    cbOpcoes->setCurrentIndex(-1);
    cbOpcoes->setMinimumContentsLength(20);
    lg->addWidget(cbOpcoes);
    lg->addWidget(new QLabel(QStringLiteral("Valor a Pesquisar (F3)"), grupo));
    edtValor = new QLineEdit(grupo);
    edtValor->setObjectName(QStringLiteral("edtValorPesquisa"));
    edtValor->setMinimumWidth(edtValor->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    // Only typed edits are upper-cased, with the cursor kept in place; text set by code, such as
    // the restored value, is left as it is.
    connect(edtValor, &QLineEdit::textEdited, edtValor, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = edtValor->cursorPosition();
            edtValor->setText(t.toUpper());
            edtValor->setCursorPosition(pos);
        }
    });
    // Lets eventFilter take Enter and F2 in the value field before the dialog's own keyPressEvent
    // turns Enter into Escolher.
    edtValor->installEventFilter(this);
    lg->addWidget(edtValor, 1);
    btnIr = new QPushButton(QStringLiteral("Ir (F2)"), grupo);
    btnIr->setObjectName(QStringLiteral("btnIr"));
    btnIr->setAutoDefault(false);
    connect(btnIr, &QPushButton::clicked, this, &TFConsulta::Pesquisar);
    lg->addWidget(btnIr);
    btnFechar = new QPushButton(QStringLiteral("Fechar (Alt+F4)"), grupo);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    lg->addWidget(btnFechar);
    l->addWidget(grupo);

    grdItens = new QTableView(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->verticalHeader()->hide();
    grdItens->verticalHeader()->setDefaultSectionSize(grdItens->fontMetrics().height() + 6);
    FModelo = new ModeloGrade(this);
    FModelo->defineColunas(QList<ColunaGrade>(std::begin(kColunas), std::end(kColunas)));
    grdItens->setModel(FModelo);
    MostraGradeVazia(grdItens);
    // Widths come from kColunas by position, so the model's columns must stay in the same order as
    // that table; 0 keeps the default width.
    for (int i = 0; i < FModelo->columnCount(); ++i)
        if (kColunas[i].largura > 0)
            grdItens->setColumnWidth(i, kColunas[i].largura);
    connect(grdItens, &QTableView::doubleClicked, this, &TFConsulta::Escolher);
    connect(grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFConsulta::mostraPosicao);
    l->addWidget(grdItens, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    lbStatus = new QLabel(status);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setAlignment(Qt::AlignCenter);
    lbStatus->setMinimumWidth(80);
    status->addWidget(lbStatus);
    l->addWidget(status);

    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The check on btnIr's visibility keeps F2 from searching while the Ir button is not shown.
    connect(f2, &QShortcut::activated, this, [this] {
        if (btnIr->isVisible())
            Pesquisar();
    });
    resize(1100, 560);
}

TFConsulta::~TFConsulta()
{
    // Detaches the model before the members are destroyed, because FResultado is freed before the
    // model, a child QObject, is deleted with the dialog.
    FModelo->defineDataSet(nullptr);
}

// Example: AZUL "CAMISA POLO",X gives the words AZUL, CAMISA POLO and X, then "%AZUL%CAMISA
// POLO%X%". A value made only of blanks and commas gives "%%", which matches every row.
QString TFConsulta::Padrao(const QString &valor)
{
    QStringList palavras;
    QString atual;
    bool aspas = false;
    for (const QChar c : valor) {
        if (c == QLatin1Char('"')) {
            aspas = !aspas;
        } else if (!aspas && (c == QLatin1Char(' ') || c == QLatin1Char(','))) {
            if (!atual.isEmpty())
                palavras << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.isEmpty())
        palavras << atual;
    return QLatin1Char('%') + palavras.join(QLatin1Char('%')) + QLatin1Char('%');
}

QString TFConsulta::ColunaDaOpcao(const QString &opcao)
{
    for (const Opcao &o : kOpcoes)
        if (opcao == QString::fromUtf8(o.texto))
            return QString::fromUtf8(o.coluna);
    return QString();
}

QString TFConsulta::TextoPesquisa(const QString &coluna)
{
    // The person's value is the bound parameter :Padrao, never part of the text.
    return QStringLiteral(
               "select Itens.\"Codigo do Item\" as Cod_Item, Itens.\"Descricao do Item\", Itens.\"Unidade Fiscal\", "
               "Itens.\"Unidade Interna\", Itens.\"Tipo do Item\", Itens.\"Descricao da Familia\", "
               "Itens.\"Descricao do Grupo\" as Grupo, Itens.\"Descricao da Marca\" as Marca, "
               "Itens.\"Descricao da Cor_Tecido\", Itens.\"Codigo Fornecedor\" as Fornecedor, Itens.\"NCM\" "
               "from \":N_Estoque:Itens\" Itens "
               "where (Itens.\"%1\" like :Padrao) and ((Itens.\"Inativo\" = 'N') or (Itens.\"Inativo\" = '') "
               "or (Itens.\"Inativo\" is null)) "
               "order by Itens.\"Descricao do Item\"")
        .arg(coluna);
}

int TFConsulta::Linhas() const
{
    return FModelo->rowCount();
}

void TFConsulta::Pesquisar()
{
    const QString valor = edtValor->text();
    // With no current item, an empty text is passed, which maps to an empty column and the first
    // warning.
    const QString coluna = ColunaDaOpcao(cbOpcoes->currentIndex() < 0 ? QString() : cbOpcoes->currentText());
    if (coluna.isEmpty()) {
        TMensagens::MSG_Atencao(QStringLiteral("Informe a Opção de Pesquisa!"));
        cbOpcoes->setFocus();
        return;
    }
    if (valor.isEmpty()) {
        TMensagens::MSG_Atencao(QStringLiteral("Informe o valor de Pesquisa!"));
        edtValor->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the normal cursor on every exit from here on, including an exception thrown by the
    // query.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    TQueryErp q(DM_BDE ? &DM_BDE->Sessao() : nullptr, QStringLiteral("N_ESTOQUE"));
    q.SetSQL(TextoPesquisa(coluna));
    q.SetParam(QStringLiteral("Padrao"), Padrao(valor));
    q.Open();
    QStringList campos;
    for (const ColunaGrade &c : kColunas)
        campos << c.campo;
    // The query is read into a copy so the grid does not read the ERP again while scrolling; the
    // query object is destroyed when this method returns.
    auto novo = CopiaDataSet(q, campos);
    // The model is switched to the new result before the old one is freed by the move, so the
    // model never points at a destroyed dataset.
    FModelo->defineDataSet(novo.get());
    FResultado = std::move(novo);
    if (FModelo->rowCount() > 0)
        grdItens->setCurrentIndex(FModelo->index(0, 0));
    mostraPosicao();
}

void TFConsulta::mostraPosicao()
{
    const QModelIndex i = grdItens->currentIndex();
    // Shows the 1-based row: the third row of ten gives "3 de 10", and no current row gives "0 de
    // 10".
    lbStatus->setText(i.isValid() ? QStringLiteral("%1 de %2").arg(i.row() + 1).arg(FModelo->rowCount())
                                  : QStringLiteral("0 de %1").arg(FModelo->rowCount()));
}

void TFConsulta::Escolher()
{
    const QModelIndex i = grdItens->currentIndex();
    if (!i.isValid() || !FResultado)
        return;
    // Record numbers start at 1 and the grid rows follow the dataset order, so grid row 0 is
    // record 1.
    FResultado->SetRecNo(i.row() + 1);
    Item_Selecionado = FResultado->Value(QStringLiteral("Cod_Item")).toString().trimmed();
    accept();
}

void TFConsulta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Clears any code left from an earlier showing, so closing without choosing leaves
    // Item_Selecionado empty.
    Item_Selecionado.clear();
    const QString opcao = LeIni(kSecao, kOpcao, QString());
    // An unknown or empty saved text gives index -1, leaving no option selected.
    cbOpcoes->setCurrentIndex(cbOpcoes->findText(opcao));
    edtValor->setText(LeIni(kSecao, kValor, QString()));
    edtValor->setFocus();
    bool &primeira = primeiraConsulta();
    // The first showing of the run only restores the fields; every later showing reruns the saved
    // search at once.
    if (!primeira)
        Pesquisar();
    primeira = false;
}

void TFConsulta::done(int r)
{
    // Runs on every close, whether by choosing, Fechar, Escape or the window's close button, so
    // the last option and value are always saved.
    GravaIni(kSecao, kOpcao, cbOpcoes->currentIndex() < 0 ? QString() : cbOpcoes->currentText());
    GravaIni(kSecao, kValor, edtValor->text());
    QDialog::done(r);
}

bool TFConsulta::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter or F2 in the value field searches (it does not also choose the first row found).
    if (objeto == edtValor && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F2) {
            Pesquisar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFConsulta::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter that reaches the dialog chooses the current row; in the value field the event
        // filter has already turned Enter into a search.
        Escolher();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F3:
        edtValor->setFocus();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFConsulta::keyReleaseEvent(QKeyEvent *e)
{
    // F1 is handled on release rather than press, and does the same as F3.
    if (e->key() == Qt::Key_F1) {
        edtValor->setFocus();
        return;
    }
    QDialog::keyReleaseEvent(e);
}
