#include "lookup/TfrmConsultaPadrao.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Erro.h"
#include "data/DataSetMemoria.h"
#include "data/ModeloGrade.h"
#include "data/RotinasDataSet.h"
#include "erpdb/TabelaErp.h"
#include "lookup/CopiaDataSet.h"
#include "lookup/GradeVazia.h"

namespace {

// Set by Selecionar and AbrirConsultaPadrao, cleared on show, on cancel and at the end of
// AplicarParaTodos, and read by AplicarParaTodosPendente.
bool g_aplicarTodos = false;

} // namespace

TfrmConsultaPadrao::TfrmConsultaPadrao(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConsultaPadrao"));
    setWindowTitle(QString::fromUtf8("Consulta Padrão"));
    setModal(true);
    // A dialog to answer, not a window to keep: title and close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 0);
    grdConsulta = new QTableView(this);
    grdConsulta->setObjectName(QStringLiteral("grdConsulta"));
    grdConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdConsulta->verticalHeader()->setDefaultSectionSize(grdConsulta->fontMetrics().height() + 6);
    grdConsulta->verticalHeader()->hide();
    grdConsulta->horizontalHeader()->setStretchLastSection(true);
    FModelo = new ModeloGrade(this);
    grdConsulta->setModel(FModelo);
    MostraGradeVazia(grdConsulta);
    connect(grdConsulta, &QTableView::doubleClicked, this, &TfrmConsultaPadrao::Selecionar);
    connect(grdConsulta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmConsultaPadrao::mostraPosicao);
    l->addWidget(grdConsulta, 1);

    auto *botoes = new QHBoxLayout;
    chkAplicarTodos = new QCheckBox(QStringLiteral("Aplicar para todos"), this);
    chkAplicarTodos->setObjectName(QStringLiteral("chkAplicarTodos"));
    // Stays hidden until SetTipoInformacao shows it for a kind that offers it.
    chkAplicarTodos->hide();
    botoes->addWidget(chkAplicarTodos);
    botoes->addStretch(1);
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    // Without auto-default, Enter on a focused button is not consumed by the button and reaches
    // keyPressEvent, so Enter always selects.
    btnSelecionar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmConsultaPadrao::Selecionar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmConsultaPadrao::Cancelar);
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    lbPosicao = new QLabel(status);
    lbPosicao->setObjectName(QStringLiteral("lbPosicao"));
    status->addWidget(lbPosicao, 1);
    l->addWidget(status);
}

TfrmConsultaPadrao::~TfrmConsultaPadrao()
{
    // The model lets go of the copy before the copy goes.
    FModelo->defineDataSet(nullptr);
}

void TfrmConsultaPadrao::SetTipoInformacao(TTipoInformacao tipo)
{
    FTipo = tipo;
    chkAplicarTodos->setVisible(OfereceAplicarParaTodos(tipo));
    // The model is detached before the old copy is reset, so it never refers to a freed dataset;
    // calling again for another kind starts from nothing.
    FModelo->defineDataSet(nullptr);
    FCopia.reset();
    FCamposChave.clear();
    FConf = TConf::ParaTipo(tipo);
    if (!FConf)
        throw ELumexo(QString::fromUtf8("Consulta padrão sem configuração para o tipo %1.").arg(int(tipo)));
    setWindowTitle(FConf->TituloFormulario);

    QList<ColunaGrade> colunas;
    // One grid column for each configured field, with its caption and configured width.
    for (int i = 0; i < FConf->QtdColunas(); ++i)
        colunas.append({FConf->Campos().at(i), FConf->TitulosColunas().at(i), FConf->LarguraColunas().at(i)});

    int linhaInicial = 0;
    TDataSetMemoria *mostrado = nullptr;
    if (FConf->UsaTabela) {
        auto *tabela = dynamic_cast<TTabelaErp *>(FConf->DataSet);
        QStringList campos = FConf->Campos();
        if (tabela)
            FCamposChave = tabela->Esquema().chave;
        // When the dataset is not a TTabelaErp, or its schema has no key, every shown field is
        // used as the key.
        if (FCamposChave.isEmpty())
            FCamposChave = FConf->Campos();
        // Key fields are added to the copy but not to the grid columns, so chaveDaLinha can read
        // them without showing them.
        for (const QString &c : FCamposChave)
            if (!campos.contains(c, Qt::CaseInsensitive))
                campos << c;
        // The list starts where the table stands.
        QVariantList atual;
        // Only an open, non-empty dataset standing on a record gives a starting key; otherwise the
        // grid starts at row 0.
        if (FConf->DataSet->Active() && !FConf->DataSet->IsEmpty() && !FConf->DataSet->Eof())
            for (const QString &c : FCamposChave)
                atual << FConf->DataSet->Value(c);
        FCopia = CopiaDataSet(*FConf->DataSet, campos);
        // Locate takes the key fields as one string joined with ';' (fields A and B become "A;B").
        // RecNo is 1-based, hence the minus one.
        if (!atual.isEmpty() && FCopia->Locate(FCamposChave.join(QLatin1Char(';')), atual))
            linhaInicial = FCopia->RecNo() - 1;
        mostrado = FCopia.get();
    } else {
        // The list is shown directly, so grid row n is record n+1 of the list.
        mostrado = TConf::ListaCodigos();
    }
    FModelo->defineColunas(colunas);
    FModelo->defineDataSet(mostrado);
    // The configured widths, widened where a caption or (in a short list) a value would be cut.
    const QFontMetrics cabecalho(grdConsulta->horizontalHeader()->font());
    // Fitting columns to their contents goes through the rows, so it is done only for lists of at
    // most 500 rows.
    const bool listaCurta = FModelo->rowCount() <= 500;
    for (int i = 0; i < colunas.size(); ++i) {
        // A configured width of 60 with a caption 80 pixels wide gives 96; the wider of the two
        // always wins.
        int w = qMax(colunas.at(i).largura, cabecalho.horizontalAdvance(colunas.at(i).titulo) + 16);
        if (listaCurta) {
            grdConsulta->resizeColumnToContents(i);
            w = qMax(w, grdConsulta->columnWidth(i));
        }
        grdConsulta->setColumnWidth(i, w);
    }
    // CSOSN kinds shown from the code list hide their Tipo column.
    const bool semTipo = !FConf->UsaTabela
        && (tipo == TTipoInformacao::tpiCSOSN || tipo == TTipoInformacao::tpiCSOSNEP
            || tipo == TTipoInformacao::tpiCSOSNTN);
    grdConsulta->setColumnHidden(FModelo->ColunaDoCampo(QStringLiteral("Tipo")), semTipo);
    if (FModelo->rowCount() > 0)
        grdConsulta->setCurrentIndex(FModelo->index(linhaInicial, 0));
    mostraPosicao();

    // Width: the columns' sum (hidden ones too) plus 25, at least 350.
    int soma = 0;
    for (int w : FConf->LarguraColunas())
        soma += w;
    // Widths of 100, 150 and 80 sum to 330 and give 355; a sum of 300 gives 350.
    int largura = soma >= 325 ? soma + 25 : 350;
    // ... and never narrower than the columns as shown, so that the last one is not cut.
    int mostradas = 0;
    for (int i = 0; i < FModelo->columnCount(); ++i)
        if (!grdConsulta->isColumnHidden(i))
            mostradas += grdConsulta->columnWidth(i);
    // Adds both frame edges, the vertical scroll bar and 12 pixels of margin to the visible
    // columns.
    largura = qMax(largura, mostradas + 2 * grdConsulta->frameWidth() + grdConsulta->verticalScrollBar()->sizeHint().width() + 12);
    // The result is capped at the screen's available width minus 40, so the dialog never extends
    // off screen.
    if (const QScreen *tela = screen())
        largura = qMin(largura, tela->availableGeometry().width() - 40);
    resize(largura, qMax(360, height()));
}

int TfrmConsultaPadrao::LinhaAtual() const
{
    const QModelIndex i = grdConsulta->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfrmConsultaPadrao::mostraPosicao()
{
    const int linha = LinhaAtual();
    // With no current row, or an empty grid, the position label is left blank.
    if (linha < 0 || FModelo->rowCount() == 0) {
        lbPosicao->clear();
        return;
    }
    // The third of 40 rows shows "3 de 40".
    lbPosicao->setText(QStringLiteral("%1 de %2").arg(linha + 1).arg(FModelo->rowCount()));
}

QVariantList TfrmConsultaPadrao::chaveDaLinha(int linha) const
{
    QVariantList valores;
    // Moves the copy's cursor to the row (1-based) before reading the key values from it.
    FCopia->SetRecNo(linha + 1);
    for (const QString &c : FCamposChave)
        valores << FCopia->Value(c);
    return valores;
}

void TfrmConsultaPadrao::posicionaDataSet()
{
    const int linha = LinhaAtual();
    if (!FConf || linha < 0)
        return;
    if (!FConf->UsaTabela) {
        // For the list, the grid row maps straight to a record number.
        if (auto *lista = TConf::ListaCodigos())
            lista->SetRecNo(linha + 1);
        return;
    }
    const QVariantList chave = chaveDaLinha(linha);
    auto *tabela = dynamic_cast<TTabelaErp *>(FConf->DataSet);
    // A keyed ERP table is positioned with FindKey; any other dataset is positioned by Locate over
    // the key fields.
    if (tabela && !tabela->Esquema().chave.isEmpty()) {
        tabela->FindKey(chave);
        return;
    }
    FConf->DataSet->Locate(FCamposChave.join(QLatin1Char(';')), chave);
}

void TfrmConsultaPadrao::showEvent(QShowEvent *e)
{
    // A new lookup starts with no pending request.
    g_aplicarTodos = false;
    QDialog::showEvent(e);
    grdConsulta->setFocus();
}

void TfrmConsultaPadrao::keyPressEvent(QKeyEvent *e)
{
    // Enter selects even with no current row; the dialog is then accepted and posicionaDataSet
    // leaves the dataset where it was.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Selecionar();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Cancelar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmConsultaPadrao::Selecionar()
{
    // The box counts only for kinds that offer it.
    FAplicarTodos = OfereceAplicarParaTodos(FTipo) && chkAplicarTodos->isChecked();
    g_aplicarTodos = FAplicarTodos;
    accept();
}

void TfrmConsultaPadrao::Cancelar()
{
    FAplicarTodos = false;
    g_aplicarTodos = false;
    reject();
}

void TfrmConsultaPadrao::done(int r)
{
    // Either way the dataset stays on the row where the person stopped.
    posicionaDataSet();
    QDialog::done(r);
}

bool AbrirConsultaPadrao(TTipoInformacao Tipo, QWidget *parent)
{
    TfrmConsultaPadrao dlg(parent);
    dlg.SetTipoInformacao(Tipo);
    const bool escolheu = dlg.exec() == QDialog::Accepted;
    // Recomputed from the result, so the flag matches how the dialog actually closed, including
    // through the window's close button.
    g_aplicarTodos = escolheu && dlg.AplicarTodos();
    return escolheu;
}

bool AplicarParaTodosPendente()
{
    return g_aplicarTodos;
}

void AplicarParaTodos(TDataSet *DataSet, const QStringList &Campos)
{
    if (!g_aplicarTodos || !DataSet)
        return;
    // Clears the request on every exit from this point, including an exception thrown by the
    // dataset.
    struct Limpa {
        ~Limpa() { g_aplicarTodos = false; }
    } limpa;
    // The values are read once from the current row, before the loop moves the cursor; the source
    // row is rewritten with its own values.
    QVariantList valores;
    for (const QString &c : Campos)
        valores << DataSet->Value(c);
    // The person stays on the row they were on.
    auto *memoria = dynamic_cast<TDataSetMemoria *>(DataSet);
    // Only an in-memory dataset gives a record number to return to; 0 means none.
    const int atual = memoria ? memoria->RecNo() : 0;
    {
        ControlesSuspensos suspensos(*DataSet);
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            EditaSeNecessario(*DataSet);
            for (int i = 0; i < Campos.size(); ++i)
                DataSet->SetValue(Campos.at(i), valores.at(i));
        }
        // The cursor returns to the starting row only if that row still exists.
        if (memoria && atual > 0 && atual <= memoria->RecordCount()) {
            memoria->CheckBrowseMode();
            memoria->SetRecNo(atual);
        }
    }
}
