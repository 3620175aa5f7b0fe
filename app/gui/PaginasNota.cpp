/*
 * Builds the invoice pages inside the given tab widget and keeps them in step with four in-memory
 * datasets: the header (NotaC), items (NotaI), referenced documents (NotaR) and due dates (NotaV).
 * Read-only line edits are bound through three VinculoCampos binders (header, item, due date), and
 * three grids read ModeloGrade models; binders and models report edit errors through erroDeEdicao.
 * defineDados attaches the datasets after construction, rewires their change signals and lines the
 * grids up with the current records. m_sincronizando guards the two-way link between grid row and
 * dataset record, so a move in one direction does not echo back.
 */
#include "app/gui/PaginasNota.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/gui/VinculoCampos.h"
#include "core/Currency.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloGrade.h"
#include "data/RotinasDataSet.h"
#include "lookup/GradeVazia.h"
#include "erpdb/DM_BDE.h"
#include "staging/EdicaoNota.h"

namespace {

// A page of a page control; it is a scroll area (named after the page) holding the content, so
// that in a small window the page scrolls instead of squeezing its fields over each other.
QWidget *pagina(QTabWidget *pai, const char *nome, const QString &legenda)
{
    // With a resizable widget the content grows with the viewport. With the horizontal bar turned
    // off, largurasMinimas gives the page a minimum width instead, so fields are not cut off.
    auto *rolagem = new QScrollArea(pai);
    rolagem->setObjectName(QString::fromLatin1(nome));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *p = new QWidget(rolagem);
    // Only the content gets the "Conteudo" suffix. The scroll area keeps the page's own "ts…"
    // name, and largurasMinimas relies on that name.
    p->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Conteudo"));
    rolagem->setWidget(p);
    pai->addTab(rolagem, legenda);
    return p;
}

// Pages never scroll sideways: each is as wide as its content needs.
void largurasMinimas(QWidget *raiz)
{
    // Only scroll areas named "ts…" are widened, which includes the nested detail and due-date
    // pages below pcItens. Each gets its content's minimum width plus a vertical scroll bar, so a
    // page that scrolls up and down never needs a sideways bar.
    for (QScrollArea *r : raiz->findChildren<QScrollArea *>())
        if (r->widget() && r->objectName().startsWith(QLatin1String("ts")))
            r->setMinimumWidth(r->widget()->minimumSizeHint().width() + r->verticalScrollBar()->sizeHint().width());
}

// Width that shows `caracteres` digits of the editor's font plus its frame.
int larguraPara(const QWidget *w, int caracteres)
{
    // E.g. with a '0' 7 pixels wide, 10 characters give 7 × 10 + 16 = 86 pixels.
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 16;
}

QLineEdit *editor(QWidget *pai, const QString &campo, int caracteres)
{
    auto *e = new QLineEdit(pai);
    // Editors are named "edt" plus the field name; montaTotais renames its own so those names stay
    // distinct.
    e->setObjectName(QStringLiteral("edt") + campo);
    e->setReadOnly(true);
    // Tab goes through what can be changed; a read-only value is still selectable with the mouse.
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMinimumWidth(larguraPara(e, caracteres));
    // Fields of up to 20 characters are capped at that width so they do not stretch. Longer ones,
    // such as the 46-character access key, may grow with the row.
    if (caracteres <= 20)
        e->setMaximumWidth(larguraPara(e, caracteres));
    return e;
}

QToolButton *botaoBusca(QWidget *pai, const char *nome, const QString &legenda, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(pai);
    // Buttons are only created and named here; botao() finds them by this object name.
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(legenda);
    b->setToolTip(legenda);
    b->setIcon(pai->style()->standardIcon(icone));
    // With icon-only style the caption is not shown, so the tooltip, set to the same text, is what
    // the person reads.
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

QTableView *grade(QWidget *pai, const char *nome, ModeloGrade *modelo)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    // Whole rows, one at a time, so the current row maps straight onto one dataset record (row + 1
    // = RecNo).
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    // Row height is the font's line height plus 6 pixels, so rows follow the font size.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(false);
    // These triggers are a default; the due-date and referenced-document grids switch editing off
    // after creation.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       | QAbstractItemView::AnyKeyPressed);
    MostraGradeVazia(g);
    return g;
}

// Each column wide enough for `largura` digits and for its whole caption.
void larguras(QTableView *g, const QList<ColunaGrade> &colunas)
{
    // Each column takes the larger of two widths: digit width × largura + 12, or the caption's
    // width in the header font + 20. So a 4-digit "Seq." column is still as wide as its caption.
    const QFontMetrics cabecalho(g->horizontalHeader()->font());
    for (int i = 0; i < colunas.size(); ++i)
        g->setColumnWidth(i, qMax(g->fontMetrics().horizontalAdvance(QLatin1Char('0')) * colunas.at(i).largura + 12,
                                  cabecalho.horizontalAdvance(colunas.at(i).titulo) + 20));
}

// A row of a form: a caption and the widgets after it.
void linha(QGridLayout *g, int r, const QString &legenda, std::initializer_list<QWidget *> widgets, int coluna = 0)
{
    // With an empty caption, column `coluna` of that row stays empty. The widgets go in the next
    // column inside one horizontal box, and its trailing stretch keeps them packed to the left.
    if (!legenda.isEmpty())
        g->addWidget(new QLabel(legenda), r, coluna, Qt::AlignRight | Qt::AlignVCenter);
    auto *h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    g->addLayout(h, r, coluna + 1);
}

const QLocale &brasil()
{
    // Built once and used by rodapeItens to format sums with Brazilian separators, e.g. 1234.5
    // with two decimals as 1.234,50.
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

} // namespace

// The object is parented to the tab widget, and m_raiz is that widget's parent, which botao()
// searches. The binders exist before any page is built because the mount functions bind editors to
// them as they create them. No dataset is attached until defineDados.
PaginasNota::PaginasNota(QWidget *panel1, QTabWidget *pcItens)
    : QObject(pcItens), m_raiz(pcItens->parentWidget())
{
    m_vcNotaC = new VinculoCampos(this);
    m_vcNotaI = new VinculoCampos(this);
    m_vcNotaV = new VinculoCampos(this);
    for (VinculoCampos *v : {m_vcNotaC, m_vcNotaI, m_vcNotaV})
        connect(v, &VinculoCampos::erro, this, &PaginasNota::erroDeEdicao);
    montaPanel1(panel1);
    montaDados(pagina(pcItens, "tsDados", QStringLiteral("Dados")));
    montaProdutos(pagina(pcItens, "tsProdutos", QString::fromUtf8("Produtos e Serviços")));
    montaTotais(pagina(pcItens, "tsTotais", QStringLiteral("Totais")));
    montaCobranca(pagina(pcItens, "tsCobranca", QString::fromUtf8("Cobrança")));
    montaInfAdicionais(pagina(pcItens, "tsInfAdicionais", QString::fromUtf8("Informações Adicionais")));
    montaDocReferenciados(pagina(pcItens, "tsDocReferenciados", QStringLiteral("Doc. Referenciados")));
    // Runs last, because each page's minimum width comes from its finished content.
    largurasMinimas(pcItens);
}

PaginasNota::~PaginasNota() = default;

void PaginasNota::montaPanel1(QWidget *p)
{
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    // Number and value sit in panel1, outside the pages, in bold, and both are bound to the header
    // dataset.
    auto *numero = editor(p, QStringLiteral("Numero_do_Documento"), 8);
    auto *valor = editor(p, QStringLiteral("Valor_Nota_Fiscal"), 14);
    valor->setAlignment(Qt::AlignRight);
    QFont f = numero->font();
    f.setBold(true);
    numero->setFont(f);
    valor->setFont(f);
    l->addWidget(new QLabel(QString::fromUtf8("Nº da Nota"), p));
    l->addWidget(numero);
    l->addSpacing(12);
    l->addWidget(new QLabel(QStringLiteral("Valor"), p));
    l->addWidget(valor);
    l->addStretch(1);
    m_vcNotaC->liga(QStringLiteral("Numero_do_Documento"), numero);
    m_vcNotaC->liga(QStringLiteral("Valor_Nota_Fiscal"), valor);
}

void PaginasNota::montaDados(QWidget *p)
{
    auto *raiz = new QVBoxLayout(p);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Arquivo"), p));
    m_lbArquivo = new QLabel(p);
    m_lbArquivo->setObjectName(QStringLiteral("lbArquivo"));
    // The label is written only by mostraArquivo; it is selectable so the path can be copied.
    m_lbArquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    topo->addWidget(m_lbArquivo, 1);
    raiz->addLayout(topo);

    auto *nota = new QGroupBox(QStringLiteral("Nota"), p);
    nota->setObjectName(QStringLiteral("gbNota"));
    auto *g = new QGridLayout(nota);
    g->setVerticalSpacing(3);
    // Each header editor is named after its field and bound to the same field of the header
    // binder, so the field name is written only once per editor.
    auto c = [&](const char *campo, int n) {
        auto *e = editor(nota, QString::fromLatin1(campo), n);
        m_vcNotaC->liga(QString::fromLatin1(campo), e);
        return e;
    };
    linha(g, 0, QStringLiteral("Chave acesso"), {c("Chave_Acesso_NFE", 46)});
    linha(g, 1, QString::fromUtf8("Dt Emissão"),
          {c("Data_de_Emissao", 10), new QLabel(QString::fromUtf8("Dt Saída")), c("Data_de_Saida", 10),
           new QLabel(QString::fromUtf8("Hr Saída")), c("Hora_de_Saida", 5)});
    // The company combo is not bound to a field. carregaEmpresas fills it with code data, and
    // defineDados selects the entry for the header's Codigo_da_Empresa.
    m_cbEmpresa = new QComboBox(nota);
    m_cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    m_cbEmpresa->setMinimumContentsLength(22);
    // The combo's width is sized for 22 characters plus an icon, whatever the longest company
    // name.
    m_cbEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    linha(g, 2, QStringLiteral("Empresa"), {m_cbEmpresa, c("Nome_Fantasia_Empresa", 20)});
    linha(g, 3, QString::fromUtf8("Destinação"),
          {c("Codigo_da_Destinacao", 4), c("Descricao_da_Destinacao", 20),
           botaoBusca(nota, "btnBusca_Destin", QString::fromUtf8("Busca Destinação"), QStyle::SP_FileDialogContentsView),
           new QLabel(QStringLiteral("CF")), c("CFO", 5)});
    linha(g, 4, QStringLiteral("Representante"),
          {c("Codigo_do_Representante", 4), c("Nome_Fantasia_Represent", 20),
           botaoBusca(nota, "btnBusca_Represen", QStringLiteral("Busca Representante/Vendedor"),
                 QStyle::SP_FileDialogContentsView)});
    linha(g, 5, QStringLiteral("Tab. Preco"),
          {c("Codigo_da_Tabela", 5),
           botaoBusca(nota, "btnBusca_TbPreco", QStringLiteral("Busca Tabela de Preco"), QStyle::SP_FileDialogContentsView)});
    linha(g, 6, QString::fromUtf8("Condição Pgto"),
          {c("Condicao_de_Pagamento", 3), c("Descricao_CondPagto", 20),
           botaoBusca(nota, "btnBusca_condpagto", QString::fromUtf8("Busca Condição de Pagamento"),
                 QStyle::SP_FileDialogContentsView)});
    // Column 1, which holds the widget boxes, takes the spare width; the caption column stays
    // narrow.
    g->setColumnStretch(1, 1);

    auto *dest = new QGroupBox(QString::fromUtf8("Destinatário"), p);
    dest->setObjectName(QStringLiteral("gbDestinatario"));
    auto *d = new QGridLayout(dest);
    d->setVerticalSpacing(3);
    auto cd = [&](const char *campo, int n) {
        auto *e = editor(dest, QString::fromLatin1(campo), n);
        m_vcNotaC->liga(QString::fromLatin1(campo), e);
        return e;
    };
    linha(d, 0, QString::fromUtf8("Código"), {cd("Codigo", 4), cd("Nome_Fantasia_EmitDest", 20)});
    linha(d, 1, QStringLiteral("CNPJ/CPF"), {cd("CGC", 18), new QLabel(QStringLiteral("IE")), cd("IE", 15)});
    linha(d, 2, QString::fromUtf8("Razão Social"), {cd("Razao_Social", 40)});
    linha(d, 3, QString::fromUtf8("Endereço"), {cd("Endereco", 40)});
    linha(d, 4, QStringLiteral("Bairro"), {cd("Bairro", 20), new QLabel(QStringLiteral("CEP")), cd("CEP", 10)});
    linha(d, 5, QStringLiteral("Cidade"), {cd("Cidade", 20), new QLabel(QStringLiteral("UF")), cd("UF", 2)});
    linha(d, 6, QStringLiteral("Telefone"),
          {cd("Telefone", 20), new QLabel(QStringLiteral("ISUFRAMA")), cd("ISUFRAMA", 9)});
    linha(d, 7, QStringLiteral("Tipo"),
          {cd("Tipo", 1), new QLabel(QStringLiteral("Consumidor Final")), cd("Consumidor_Final", 1),
           new QLabel(QStringLiteral("Tipo Pessoa")), cd("Tipo_Pessoa", 10)});
    d->setColumnStretch(1, 1);

    auto *meio = new QHBoxLayout;
    meio->addWidget(nota, 1);
    meio->addWidget(dest, 1);
    raiz->addLayout(meio);

    raiz->addWidget(new QLabel(QString::fromUtf8("Observação"), p));
    auto *obs = new QTextEdit(p);
    obs->setObjectName(QStringLiteral("REObs"));
    obs->setReadOnly(true);
    obs->setFocusPolicy(Qt::ClickFocus);
    // At least two text lines tall. The stretch factor 1 gives the note whatever height the two
    // groups leave.
    obs->setMinimumHeight(obs->fontMetrics().height() * 2 + 8);
    raiz->addWidget(obs, 1);
}

void PaginasNota::montaProdutos(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    m_mdItens = new ModeloGrade(this);
    const QList<ColunaGrade> colunas = {
        {QStringLiteral("Item_do_Documento"), QStringLiteral("Seq."), 4},
        {QStringLiteral("Codigo_do_Item_Nota"), QString::fromUtf8("Cód. do Item Nota"), 12},
        {QStringLiteral("CD_Barras_Item_Nota"), QString::fromUtf8("Cód. Barras Nota"), 14},
        {QStringLiteral("Descricao_do_Item_Nota"), QString::fromUtf8("Descrição do Item Nota"), 30},
        {QStringLiteral("Codigo_do_Item"), QString::fromUtf8("Nosso Cód. Item"), 11},
        {QStringLiteral("CD_Barras_Item_CAD"), QString::fromUtf8("Cód. Barras Item"), 14},
        {QStringLiteral("Descricao_do_Item"), QString::fromUtf8("Nossa descrição do Item"), 30},
        {QStringLiteral("Referencia"), QString::fromUtf8("Referência"), 12},
        {QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), 10},
        {QStringLiteral("Unidade_Fiscal"), QStringLiteral("Un"), 4},
        {QStringLiteral("CFO"), QStringLiteral("CFO"), 5},
        {QStringLiteral("Preco_Total"), QString::fromUtf8("Preço total"), 12},
    };
    m_mdItens->defineColunas(colunas);
    // Only these four item columns accept edits in the grid. Descricao_do_Item is switched on or
    // off per product by regraDescricao.
    for (const char *c : {"Codigo_do_Item", "Referencia", "Unidade_Fiscal", "CFO"})
        m_mdItens->defineEditavel(QString::fromLatin1(c), true);
    connect(m_mdItens, &ModeloGrade::ErroDeEdicao, this, &PaginasNota::erroDeEdicao);
    // The grid and the item's detail share the page's height as the person drags the handle; the
    // grid gets what the detail does not need.
    auto *divisor = new QSplitter(Qt::Vertical, p);
    divisor->setObjectName(QStringLiteral("spItens"));
    // Neither part can be dragged down to nothing, so the grid and the detail both stay reachable.
    divisor->setChildrenCollapsible(false);
    auto *topo = new QWidget(divisor);
    auto *lt = new QVBoxLayout(topo);
    lt->setContentsMargins(0, 0, 0, 0);
    m_grdItens = grade(topo, "grdItens", m_mdItens);
    larguras(m_grdItens, colunas);
    // The descriptions share what the other columns leave, so that "CFO" and "Preço total" are
    // never behind a sideways scroll.
    for (const char *c : {"Descricao_do_Item_Nota", "Descricao_do_Item"})
        m_grdItens->horizontalHeader()->setSectionResizeMode(m_mdItens->ColunaDoCampo(QString::fromLatin1(c)), QHeaderView::Stretch);
    lt->addWidget(m_grdItens, 1);
    m_lbRodape = new QLabel(topo);
    m_lbRodape->setObjectName(QStringLiteral("lbRodapeItens"));
    // The footer under the grid, right-aligned, is rewritten by atualizaRodape.
    m_lbRodape->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lbRodape->setFrameShape(QFrame::StyledPanel);
    lt->addWidget(m_lbRodape);
    divisor->addWidget(topo);
    l->addWidget(divisor, 1);
    // The footer sums every row of the items dataset, so it is recomputed on reset, insert, remove
    // and any data change.
    connect(m_mdItens, &QAbstractItemModel::modelReset, this, &PaginasNota::atualizaRodape);
    connect(m_mdItens, &QAbstractItemModel::rowsInserted, this, &PaginasNota::atualizaRodape);
    connect(m_mdItens, &QAbstractItemModel::rowsRemoved, this, &PaginasNota::atualizaRodape);
    connect(m_mdItens, &QAbstractItemModel::dataChanged, this, &PaginasNota::atualizaRodape);
    // When the person moves the grid's current row, linhaDoItemMudou moves the dataset to that
    // record.
    connect(m_grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { linhaDoItemMudou(atual.row()); });

    auto *detalhe = new QTabWidget(divisor);
    detalhe->setObjectName(QStringLiteral("pcDetalheItem"));
    // Item editors bind to m_vcNotaI, the binder that defineDados attaches to the items dataset.
    auto ci = [this](QWidget *pai, const char *campo, int n) {
        auto *e = editor(pai, QString::fromLatin1(campo), n);
        m_vcNotaI->liga(QString::fromLatin1(campo), e);
        return e;
    };
    QWidget *dados = pagina(detalhe, "tsDadosItem", QStringLiteral("Dados do Item"));
    auto *g = new QGridLayout(dados);
    linha(g, 0, QString::fromUtf8("Nosso Cód. Item"),
          {ci(dados, "Codigo_do_Item", 10), ci(dados, "Descricao_do_Item", 40),
           botaoBusca(dados, "btnBusca_Produto", QStringLiteral("Busca produto"), QStyle::SP_FileDialogContentsView)});
    linha(g, 1, QStringLiteral("Quantidade"),
          {ci(dados, "Quantidade", 10), new QLabel(QStringLiteral("Un")), ci(dados, "Unidade_Fiscal", 4),
           new QLabel(QString::fromUtf8("Preço unitário")), ci(dados, "Preco_Unitario", 12),
           new QLabel(QString::fromUtf8("Preço total")), ci(dados, "Preco_Total", 12)});
    linha(g, 2, QStringLiteral("CFO"),
          {ci(dados, "CFO", 5), new QLabel(QStringLiteral("NCM")), ci(dados, "NCM", 8),
           new QLabel(QString::fromUtf8("Referência")), ci(dados, "Referencia", 20)});
    linha(g, 3, QString::fromUtf8("Tab. Preço"),
          {ci(dados, "Codigo_da_Tabela", 5),
           botaoBusca(dados, "btnBusca_TbPrCab", QString::fromUtf8("Busca Tabela de Preço"), QStyle::SP_FileDialogContentsView),
           new QLabel(QStringLiteral("Desconto")), ci(dados, "Valor_Desconto_Item", 12)});
    g->setColumnStretch(1, 1);
    // Rows 0–3 hold the fields, and the empty row 4 takes the spare height so they stay packed at
    // the top.
    g->setRowStretch(4, 1);

    QWidget *impostos = pagina(detalhe, "tsImpostos", QStringLiteral("Impostos"));
    auto *t = new QGridLayout(impostos);
    linha(t, 0, QStringLiteral("CST ICMS"),
          {ci(impostos, "Tipo_Tributacao", 3),
           botaoBusca(impostos, "btnAlteraCST", QStringLiteral("Alterar CST"), QStyle::SP_BrowserReload),
           new QLabel(QStringLiteral("CSOSN")), ci(impostos, "CSOSN", 3),
           botaoBusca(impostos, "btnAlteraCSOSN", QStringLiteral("Alterar CSOSN"), QStyle::SP_BrowserReload),
           new QLabel(QStringLiteral("Trib. ICMS")), ci(impostos, "Tributacao_de_ICMS", 1)});
    linha(t, 1, QStringLiteral("BC ICMS"),
          {ci(impostos, "ICMS_BC", 12), new QLabel(QStringLiteral("Alíq.")), ci(impostos, "Aliquota_de_ICMS", 6),
           new QLabel(QStringLiteral("Valor ICMS")), ci(impostos, "Valor_do_ICMS", 12)});
    linha(t, 2, QStringLiteral("BC ICMS ST"),
          {ci(impostos, "ICMS_ST_BC", 12), new QLabel(QStringLiteral("Alíq.")), ci(impostos, "ICMS_ST_Aliquota", 6),
           new QLabel(QStringLiteral("Valor ICMS ST")), ci(impostos, "ICMS_ST_Valor", 12)});
    linha(t, 3, QStringLiteral("CST IPI"),
          {ci(impostos, "IPI_CST", 2), new QLabel(QStringLiteral("BC")), ci(impostos, "IPI_BC", 12),
           new QLabel(QStringLiteral("Alíq.")), ci(impostos, "Aliquota_de_IPI", 6), new QLabel(QStringLiteral("Valor")),
           ci(impostos, "Valor_do_IPI", 12)});
    linha(t, 4, QStringLiteral("CST PIS"),
          {ci(impostos, "PIS_CST", 2), new QLabel(QStringLiteral("BC")), ci(impostos, "PIS_BC", 12),
           new QLabel(QStringLiteral("Alíq.")), ci(impostos, "PIS_Aliquota", 6), new QLabel(QStringLiteral("Valor")),
           ci(impostos, "PIS_Valor", 12)});
    linha(t, 5, QStringLiteral("CST COFINS"),
          {ci(impostos, "COFINS_CST", 2), new QLabel(QStringLiteral("BC")), ci(impostos, "COFINS_BC", 12),
           new QLabel(QStringLiteral("Alíq.")), ci(impostos, "COFINS_Aliquota", 6), new QLabel(QStringLiteral("Valor")),
           ci(impostos, "COFINS_Valor", 12)});

    // The consumption-tax reform's groups: shown as the file states them, never posted.
    auto *reforma = new QGroupBox(QString::fromUtf8("IBS, CBS e IS (reforma tributária)"), impostos);
    reforma->setObjectName(QStringLiteral("gbReformaItem"));
    auto *r = new QGridLayout(reforma);
    const auto rotulo = [](const char *texto) { return new QLabel(QString::fromUtf8(texto)); };
    linha(r, 0, QStringLiteral("CST IBS/CBS"),
          {ci(reforma, "IBSCBS_CST", 3), rotulo("Class. Trib."), ci(reforma, "IBSCBS_cClassTrib", 6), rotulo("BC"),
           ci(reforma, "IBSCBS_BC", 12), rotulo("Valor IBS"), ci(reforma, "IBS_Valor", 12)});
    const struct {
        const char *legenda, *prefixo;
    } aliquotas[] = {{"IBS Estadual", "IBS_UF"}, {"IBS Municipal", "IBS_Mun"}, {"CBS", "CBS"}};
    int rr = 1;
    for (const auto &a : aliquotas) {
        // The QByteArray is a temporary that lives until the end of the whole linha(...)
        // expression. So constData() stays valid while ci copies it into a QString.
        const auto campo = [&](const char *sufixo) { return QByteArray(a.prefixo) + sufixo; };
        linha(r, rr++, QString::fromUtf8(a.legenda),
              {rotulo("Alíq."), ci(reforma, campo("_Aliquota").constData(), 6), rotulo("Valor"),
               ci(reforma, campo("_Valor").constData(), 12), rotulo("Diferim. %"),
               ci(reforma, campo("_Diferimento_Perc").constData(), 6), rotulo("Diferido"),
               ci(reforma, campo("_Diferimento").constData(), 10), rotulo("Devolvido"),
               ci(reforma, campo("_Devolvido").constData(), 10), rotulo("Redução %"),
               ci(reforma, campo("_Reducao_Perc").constData(), 6), rotulo("Alíq. efetiva"),
               ci(reforma, campo("_Aliquota_Efetiva").constData(), 6)});
    }
    // rr has reached 4 after the three rate rows; the single-phase row takes 4 and the IS row 5.
    linha(r, rr++, QStringLiteral("Monofásico"),
          {rotulo("IBS"), ci(reforma, "IBS_Mono_Valor", 12), rotulo("CBS"), ci(reforma, "CBS_Mono_Valor", 12)});
    linha(r, rr, QStringLiteral("CST IS"),
          {ci(reforma, "IS_CST", 3), rotulo("Class. Trib."), ci(reforma, "IS_cClassTrib", 6), rotulo("BC"),
           ci(reforma, "IS_BC", 12), rotulo("Alíq."), ci(reforma, "IS_Aliquota", 6), rotulo("Valor IS"),
           ci(reforma, "IS_Valor", 12)});
    r->setColumnStretch(1, 1);
    // The reform group spans both columns of row 6, and row 7 takes the spare height.
    t->addWidget(reforma, 6, 0, 1, 2);
    t->setColumnStretch(1, 1);
    t->setRowStretch(7, 1);
    divisor->addWidget(detalhe);
    // A taller window gives both more room, the grid more: the detail's pages hold whole groups.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    // Two thirds for the grid (ten rows at 1366×768), the rest for the item's detail.
    divisor->setSizes({200, 100});
}

void PaginasNota::montaTotais(QWidget *p)
{
    auto *g = new QGridLayout(p);
    struct Total {
        const char *campo;
        const char *legenda;
    };
    const Total totais[] = {
        {"Valor_Mercadoria", "Valor Mercadoria"},
        {"Valor_Desconto", "Valor Desconto"},
        {"Valor_Desconto_NTributado", "Desconto Não Tributado"},
        {"Valor_Mercadoria_Liquido", "Mercadoria Líquido"},
        {"Valor_Servico", "Valor Serviço"},
        {"Valor_Desconto_Servico", "Desconto Serviço"},
        {"Valor_Servico_Liquido", "Serviço Líquido"},
        {"Valor_BCICMS", "BC ICMS"},
        {"Valor_ICMS", "Valor ICMS"},
        {"Valor_BCSubstituicao_ICMS", "BC ICMS ST"},
        {"Valor_Substituicao_ICMS", "Valor ICMS ST"},
        {"Valor_FCP_Ret_ST", "FCP Retido ST"},
        {"Valor_BCISSQN", "BC ISSQN"},
        {"Valor_ISSQN", "Valor ISSQN"},
        {"Valor_II", "Valor II"},
        {"Valor_IPI", "Valor IPI"},
        {"Valor_IPI_Devolvido", "IPI Devolvido"},
        {"Valor_PIS", "Valor PIS"},
        {"Valor_COFINS", "Valor COFINS"},
        {"Valor_do_Frete", "Valor Frete"},
        {"Valor_do_Seguro", "Valor Seguro"},
        {"Valor_Despesas_Acessorias", "Despesas Acessórias"},
        {"Valor_Nota_Fiscal", "Valor da Nota"},
    };
    // Eight totals per column. Total i goes to row i % 8 and to the label/editor column pair (i /
    // 8) × 2, so the 23 totals fill three pairs (8, 8, 7). Valor_Nota_Fiscal, at i = 22, lands on
    // row 6 in columns 4 and 5.
    const int porColuna = 8;
    int i = 0;
    for (const Total &t : totais) {
        auto *e = editor(p, QString::fromLatin1(t.campo), 14);
        e->setAlignment(Qt::AlignRight);
        // Renamed to "edtTot" plus the field because Valor_Nota_Fiscal also has an editor in
        // panel1 that editor() already named "edtValor_Nota_Fiscal". The prefix keeps the two
        // names apart.
        e->setObjectName(QStringLiteral("edtTot") + QString::fromLatin1(t.campo));
        m_vcNotaC->liga(QString::fromLatin1(t.campo), e);
        g->addWidget(new QLabel(QString::fromUtf8(t.legenda), p), i % porColuna, (i / porColuna) * 2,
                     Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(e, i % porColuna, (i / porColuna) * 2 + 1);
        ++i;
    }
    auto *frete = new QLabel(p);
    frete->setObjectName(QStringLiteral("lbFrete_Incluso_na_Nota"));
    // Frete_Incluso_na_Nota is bound to a label, not an editor, and sits on row 8, under the first
    // column of totals.
    m_vcNotaC->liga(QStringLiteral("Frete_Incluso_na_Nota"), frete);
    g->addWidget(new QLabel(QStringLiteral("Frete Incluso na Nota"), p), porColuna, 0, Qt::AlignRight);
    g->addWidget(frete, porColuna, 1);

    // The consumption-tax reform's totals, as the file states them (the ERP keeps none of them).
    const Total reforma[] = {
        {"IBSCBS_BC_Total", "BC IBS/CBS"},
        {"IBS_UF_Total", "IBS Estadual"},
        {"IBS_Mun_Total", "IBS Municipal"},
        {"IBS_Total", "Valor IBS"},
        {"CBS_Total", "Valor CBS"},
        {"IS_Total", "Valor IS"},
        {"IBS_Mono_Total", "IBS Monofásico"},
        {"CBS_Mono_Total", "CBS Monofásica"},
        {"Valor_Total_Com_Tributos", "Total c/ IBS, CBS e IS"},
    };
    auto *caixa = new QGroupBox(QString::fromUtf8("IBS, CBS e IS (reforma tributária)"), p);
    caixa->setObjectName(QStringLiteral("gbReformaTotais"));
    auto *gr = new QGridLayout(caixa);
    // Three totals per column: the nine fill rows 0–2 of three label/editor pairs (columns 0–5),
    // and column 6 stretches to keep them to the left.
    const int porColunaReforma = 3;
    int k = 0;
    for (const Total &t : reforma) {
        auto *e = editor(caixa, QString::fromLatin1(t.campo), 14);
        e->setAlignment(Qt::AlignRight);
        e->setObjectName(QStringLiteral("edtTot") + QString::fromLatin1(t.campo));
        m_vcNotaC->liga(QString::fromLatin1(t.campo), e);
        gr->addWidget(new QLabel(QString::fromUtf8(t.legenda), caixa), k % porColunaReforma, (k / porColunaReforma) * 2,
                      Qt::AlignRight | Qt::AlignVCenter);
        gr->addWidget(e, k % porColunaReforma, (k / porColunaReforma) * 2 + 1);
        ++k;
    }
    gr->setColumnStretch(6, 1);
    // The group sits on row 9 and spans columns 0–6. Row 10 takes the spare height.
    g->addWidget(caixa, porColuna + 1, 0, 1, 7);
    g->setColumnStretch(6, 1);
    g->setRowStretch(porColuna + 2, 1);
}

void PaginasNota::montaCobranca(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    auto *tipos = new QTabWidget(p);
    tipos->setObjectName(QStringLiteral("pcTiposVenctos"));
    QWidget *venctos = pagina(tipos, "tsVencimentos", QStringLiteral("Vencimentos"));
    auto *h = new QHBoxLayout(venctos);

    auto *esquerda = new QVBoxLayout;
    auto *navegador = new QHBoxLayout;
    navegador->addWidget(botaoBusca(venctos, "btnIncluiParcela", QStringLiteral("Incluir"), QStyle::SP_FileDialogNewFolder));
    navegador->addWidget(botaoBusca(venctos, "btnExcluiParcela", QStringLiteral("Excluir"), QStyle::SP_TrashIcon));
    navegador->addWidget(botaoBusca(venctos, "btnGravaParcela", QStringLiteral("Gravar"), QStyle::SP_DialogApplyButton));
    navegador->addStretch(1);
    esquerda->addLayout(navegador);
    m_mdVencimentos = new ModeloGrade(this);
    const QList<ColunaGrade> colunas = {
        {QStringLiteral("Sequencia"), QStringLiteral("Seq."), 4},
        {QStringLiteral("Numero_de_Dias"), QStringLiteral("ND"), 4},
        {QStringLiteral("Data"), QStringLiteral("Data"), 10},
        {QStringLiteral("Valor"), QStringLiteral("Valor"), 12},
        {QStringLiteral("Forma_de_Pagamento"), QStringLiteral("FP"), 3},
    };
    m_mdVencimentos->defineColunas(colunas);
    m_grdVencimentos = grade(venctos, "grdVencimentos", m_mdVencimentos);
    // The due-date grid is never edited in place. Changes go through the detail editors beside it.
    m_grdVencimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    larguras(m_grdVencimentos, colunas);
    // Forty digit widths keep the five columns visible when the detail group takes its larger
    // share of the row.
    m_grdVencimentos->setMinimumWidth(m_grdVencimentos->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    connect(m_grdVencimentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Returns early while m_sincronizando is set, so the selection made when NotaV
                // moves does not echo back. Also returns for a row outside the dataset, or for the
                // row that is already the current record.
                if (m_sincronizando || !m_notaV || !m_notaV->Active() || atual.row() < 0
                    || atual.row() >= m_notaV->RecordCount() || atual.row() + 1 == m_notaV->RecNo())
                    return;
                // Rows count from 0 and records from 1: row 0 is record 1.
                m_notaV->SetRecNo(atual.row() + 1);
            });
    esquerda->addWidget(m_grdVencimentos, 1);
    h->addLayout(esquerda, 2);

    auto *detalhe = new QGroupBox(QStringLiteral("Dados do Vencimento"), venctos);
    detalhe->setObjectName(QStringLiteral("gbDadosVencimento"));
    auto *g = new QGridLayout(detalhe);
    // Only Data, Valor and Numero_do_Documento pass editavel true; the other due-date fields use
    // the default false.
    auto cv = [&](const char *campo, int n, bool editavel = false) {
        auto *e = editor(detalhe, QString::fromLatin1(campo), n);
        m_vcNotaV->liga(QString::fromLatin1(campo), e, editavel);
        return e;
    };
    QLineEdit *data = cv("Data", 10, true);
    // The placeholder shows the expected date format while the field is empty.
    data->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    QLineEdit *valor = cv("Valor", 14, true);
    valor->setAlignment(Qt::AlignRight);
    linha(g, 0, QString::fromUtf8("Seq."), {cv("Sequencia", 3)});
    linha(g, 1, QStringLiteral("Data"), {data, new QLabel(QStringLiteral("Valor")), valor});
    linha(g, 2, QString::fromUtf8("Nº Documento"), {cv("Serie_do_Documento", 4), cv("Numero_do_Documento", 8, true)});
    linha(g, 3, QStringLiteral("Forma Pagto"),
          {cv("Forma_de_Pagamento", 3),
           botaoBusca(detalhe, "btnBusca_TpPagtoNotaECP", QStringLiteral("Busca Tipo de Pagamento"),
                 QStyle::SP_FileDialogContentsView),
           botaoBusca(detalhe, "btnLimpaTpPagto", QStringLiteral("Tipo de Pagamento Limpar"), QStyle::SP_DialogResetButton)});
    linha(g, 4, QString::fromUtf8("Observações"), {cv("Observacao", 40)});
    linha(g, 5, QStringLiteral("Conta"),
          {cv("Codigo_da_Conta", 4),
           botaoBusca(detalhe, "btnBusca_ContaNotaECP", QStringLiteral("Busca Conta"), QStyle::SP_FileDialogContentsView),
           botaoBusca(detalhe, "btnLimpaConta", QStringLiteral("Conta Limpar"), QStyle::SP_DialogResetButton)});
    linha(g, 6, QString::fromUtf8("Cartão"),
          {cv("Nome_do_Cartao", 15),
           botaoBusca(detalhe, "btnBusca_Cartao", QString::fromUtf8("Busca Cartão"), QStyle::SP_FileDialogContentsView),
           botaoBusca(detalhe, "btnLimpaCartao", QStringLiteral("Tipo de Pagamento Limpar"), QStyle::SP_DialogResetButton)});
    g->setColumnStretch(1, 1);
    // Row 7 takes the spare height, keeping the seven detail rows at the top.
    g->setRowStretch(7, 1);
    // The grid column and the detail group share the width 2 to 3.
    h->addWidget(detalhe, 3);
    l->addWidget(tipos);
}

void PaginasNota::montaInfAdicionais(QWidget *p)
{
    auto *g = new QGridLayout(p);
    auto c = [&](const char *campo, int n) {
        auto *e = editor(p, QString::fromLatin1(campo), n);
        m_vcNotaC->liga(QString::fromLatin1(campo), e);
        return e;
    };
    linha(g, 0, QStringLiteral("Transportadora"),
          {c("Codigo_da_Transportadora", 4), c("Nome_Fantasia_Transport", 20),
           botaoBusca(p, "btnBusca_Transpor", QStringLiteral("Busca Transportadora"), QStyle::SP_FileDialogContentsView)});
    linha(g, 1, QString::fromUtf8("Placa do Veículo"),
          {c("Placa_do_Veiculo", 10), new QLabel(QStringLiteral("UF")), c("UF_Veiculo", 2),
           new QLabel(QStringLiteral("RNTC")), c("RNTC_Veiculo", 20)});
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
}

void PaginasNota::montaDocReferenciados(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    l->addWidget(new QLabel(QStringLiteral("Documentos Referenciados"), p));
    m_mdReferenciados = new ModeloGrade(this);
    const QList<ColunaGrade> colunas = {
        {QStringLiteral("Sequencia"), QStringLiteral("Seq."), 4},
        {QStringLiteral("Modelo_Documento"), QStringLiteral("Modelo"), 6},
        {QStringLiteral("Data_Documento"), QStringLiteral("Data"), 10},
        {QStringLiteral("Numero_Documento"), QStringLiteral("Numero do Doc."), 10},
        {QStringLiteral("Serie_Documento"), QStringLiteral("Serie"), 5},
        {QStringLiteral("Codigo_Participante"), QStringLiteral("Codigo"), 6},
        {QStringLiteral("Nome_Participante"), QStringLiteral("Nome"), 40},
        {QStringLiteral("Chave_Acesso"), QStringLiteral("Chave de Acesso"), 44},
    };
    m_mdReferenciados->defineColunas(colunas);
    m_grdReferenciados = grade(p, "grdDocReferenciados", m_mdReferenciados);
    m_grdReferenciados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    larguras(m_grdReferenciados, colunas);
    l->addWidget(m_grdReferenciados, 1);
}

void PaginasNota::defineDados(TDataSetMemoria *NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR,
                              TDataSetMemoria *NotaV)
{
    // The previous items and due-date datasets are disconnected first, so a dataset swapped out
    // stops driving this object. NotaC and NotaR get no change connection here.
    if (m_notaI)
        disconnect(m_notaI, nullptr, this, nullptr);
    if (m_notaV)
        disconnect(m_notaV, nullptr, this, nullptr);
    m_notaC = NotaC;
    m_notaI = NotaI;
    m_notaR = NotaR;
    m_notaV = NotaV;
    // Cleared so that regraDescricao asks the ERP again for the new data, even when the product
    // code matches the last one.
    m_descricaoAvaliada = false;
    m_vcNotaC->defineDataSet(NotaC);
    m_vcNotaI->defineDataSet(NotaI);
    m_vcNotaV->defineDataSet(NotaV);
    m_mdItens->defineDataSet(NotaI);
    m_mdVencimentos->defineDataSet(NotaV);
    m_mdReferenciados->defineDataSet(NotaR);
    if (NotaI) {
        // A negative field index makes the grid follow the dataset's current record. Every change
        // re-runs the description rule, which asks the ERP only when the code differs.
        connect(NotaI, &TDataSetMemoria::DadosAlterados, this, [this](int campo) {
            if (campo < 0)
                seguirItemAtual();
            regraDescricao();
        });
    }
    if (NotaV) {
        connect(NotaV, &TDataSetMemoria::DadosAlterados, this, [this](int campo) {
            // Only a negative field index moves the grid. The row is set under m_sincronizando so
            // the selection handler does not set the record back.
            if (campo >= 0 || !m_notaV || m_notaV->RecNo() < 1)
                return;
            m_sincronizando = true;
            m_grdVencimentos->setCurrentIndex(m_mdVencimentos->index(m_notaV->RecNo() - 1, 0));
            m_sincronizando = false;
        });
    }
    // Grids, description rule and footer are brought in line right away, because no change signal
    // has fired for the new datasets yet.
    seguirItemAtual();
    regraDescricao();
    atualizaRodape();
    // The due-date grid is placed on the current record, row RecNo − 1, when the dataset is open
    // and positioned.
    if (m_notaV && m_notaV->Active() && m_notaV->RecNo() > 0)
        m_grdVencimentos->setCurrentIndex(m_mdVencimentos->index(m_notaV->RecNo() - 1, 0));
    // Companies are loaded only while the combo is empty and a header dataset is given; later
    // calls reuse the entries.
    if (m_notaC && m_cbEmpresa->count() == 0)
        carregaEmpresas();
    const QString empresa = m_notaC && m_notaC->Active() ? m_notaC->Value(QStringLiteral("Codigo_da_Empresa")).toString() : QString();
    // findData gives -1 for an empty or unknown code, which leaves the combo with no selection.
    m_cbEmpresa->setCurrentIndex(m_cbEmpresa->findData(empresa));
}

void PaginasNota::carregaEmpresas()
{
    m_cbEmpresa->clear();
    // Without DM_BDE the combo stays empty, so the next defineDados call with a header tries
    // again.
    if (!DM_BDE)
        return;
    TTabelaErp &empresas = DM_BDE->Empresas;
    if (!empresas.Active())
        empresas.Open();
    // Walks the table cursor from First to Eof and leaves it at Eof. Each entry shows "code -
    // trade name" and keeps the code as data for findData.
    for (empresas.First(); !empresas.Eof(); empresas.Next()) {
        const QString codigo = empresas.Value(QStringLiteral("Codigo da Empresa")).toString();
        m_cbEmpresa->addItem(codigo + QStringLiteral(" - ") + empresas.Value(QStringLiteral("Nome Fantasia Empresa")).toString(),
                             codigo);
    }
    // Nothing is selected until defineDados picks the header's company.
    m_cbEmpresa->setCurrentIndex(-1);
}

void PaginasNota::linhaDoItemMudou(int linha)
{
    // The focused item is the dataset's current row, in edit state, so its editors change it.
    if (m_sincronizando || !m_notaI || !m_notaI->Active() || linha < 0 || linha >= m_notaI->RecordCount())
        return;
    // Stays set while the record moves, so the dataset's change signal does not lead
    // seguirItemAtual back into the grid.
    m_sincronizando = true;
    // Grid row 2 is record 3; the record is set only when it differs.
    if (linha + 1 != m_notaI->RecNo())
        m_notaI->SetRecNo(linha + 1);
    // Edit state is entered only when a header dataset is attached.
    if (m_notaC)
        EditaSeNecessario(*m_notaI);
    m_sincronizando = false;
}

void PaginasNota::seguirItemAtual()
{
    // Only an open dataset positioned on a record (RecNo ≥ 1) moves the grid.
    if (m_sincronizando || !m_notaI || !m_notaI->Active() || m_notaI->RecNo() < 1)
        return;
    const int linha = m_notaI->RecNo() - 1;
    // Nothing happens when the grid is already on that row, so currentRowChanged does not fire.
    if (m_grdItens->currentIndex().row() == linha)
        return;
    m_sincronizando = true;
    // The grid keeps its current column, or column 0 when none is current (column -1).
    const int coluna = qMax(0, m_grdItens->currentIndex().column());
    m_grdItens->setCurrentIndex(m_mdItens->index(linha, coluna));
    m_sincronizando = false;
}

void PaginasNota::regraDescricao()
{
    // While EdicaoNota is applying a code change, the rule is skipped and the grid keeps its
    // previous editability.
    if (EdicaoNota::RegraCodigoItemEmCurso())
        return;
    QString codigo;
    if (m_notaI && m_notaI->Active() && m_notaI->RecNo() > 0)
        codigo = m_notaI->Value(QStringLiteral("Codigo_do_Item")).toString();
    // Asked of the ERP once per product code, not at every keystroke or repaint.
    if (!m_descricaoAvaliada || codigo != m_ultimoCodigoDescricao) {
        m_descricaoAvaliada = true;
        m_ultimoCodigoDescricao = codigo;
        // Any exception from the ERP check counts as "not editable", so the description falls back
        // to read-only.
        try {
            m_ultimaEditaDescricao = EdicaoNota::EditaDescricaoDoItem(codigo);
        } catch (...) {
            m_ultimaEditaDescricao = false;
        }
    }
    // Applied on every call, including when the cached answer is reused.
    m_mdItens->defineEditavel(QStringLiteral("Descricao_do_Item"), m_ultimaEditaDescricao);
}

void PaginasNota::atualizaRodape()
{
    m_lbRodape->setText(rodapeItens());
}

QString PaginasNota::rodapeItens() const
{
    if (!m_notaI || !m_notaI->Active())
        return QString();
    // A field missing from the dataset gives index -1, and its part of the footer stays at 0.
    const int codigo = m_notaI->FieldIndex(QStringLiteral("Codigo_do_Item"));
    const int qtde = m_notaI->FieldIndex(QStringLiteral("Quantidade"));
    const int total = m_notaI->FieldIndex(QStringLiteral("Preco_Total"));
    int codigos = 0;
    double somaQtde = 0, somaTotal = 0;
    // Sums over every row of the dataset, not just the current one. An item counts as coded when
    // its Codigo_do_Item is non-empty.
    for (int i = 0; i < m_notaI->RecordCount(); ++i) {
        if (codigo >= 0 && !m_notaI->ValorNaLinha(i, codigo).toString().isEmpty())
            ++codigos;
        if (qtde >= 0)
            somaQtde += m_notaI->ValorNaLinha(i, qtde).toDouble();
        if (total >= 0)
            somaTotal += m_notaI->ValorNaLinha(i, total).toDouble();
    }
    // E.g. quantities 2 and 1.5 with totals 10 and 1000 give "Quantidade: 3,50    Preço total:
    // 1.010,00".
    return QString::fromUtf8("Itens com código: %1    Quantidade: %2    Preço total: %3")
        .arg(codigos)
        .arg(brasil().toString(somaQtde, 'f', 2), brasil().toString(somaTotal, 'f', 2));
}

void PaginasNota::gravaEditores()
{
    // Each binder writes back its own editors in turn: header, item, then due date.
    m_vcNotaC->gravaEditores();
    m_vcNotaI->gravaEditores();
    m_vcNotaV->gravaEditores();
}

void PaginasNota::mostraArquivo(const QString &nome)
{
    m_lbArquivo->setText(nome);
}

QToolButton *PaginasNota::botao(const QString &nome) const
{
    // Searches every descendant of m_raiz by object name, e.g. "btnBusca_Destin". Returns null
    // when m_raiz is null or no button has that name.
    return m_raiz ? m_raiz->findChild<QToolButton *>(nome) : nullptr;
}
