// The window with the demonstration invoice at 1366×768 and at its minimum size: nothing overlaps
// or is cut, the item grid shows enough rows, and a picture of every page is kept for a person
// to look at (build/capturas).
#include "JanelaDemo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <cstdio>

namespace {

bool dentroDeControleComposto(const QWidget *w, const QWidget *raiz)
{
    for (const QWidget *p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) || qobject_cast<const QTextEdit *>(p))
            return true;
    return false;
}

bool ancestral(const QWidget *a, const QWidget *b)
{
    for (const QWidget *p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// What a person reads or clicks on the visible pages, with its rectangle in window coordinates.
QList<QPair<QWidget *, QRect>> visiveis(QWidget *janela, QWidget *raiz)
{
    QList<QPair<QWidget *, QRect>> r;
    for (QWidget *w : raiz->findChildren<QWidget *>()) {
        if (!w->isVisible() || dentroDeControleComposto(w, raiz))
            continue;
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w)
            && !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QTextEdit *>(w))
            continue;
        if (qobject_cast<QAbstractButton *>(w) && w->parentWidget() && w->parentWidget()->inherits("QTabBar"))
            continue;
        r.append({w, QRect(w->mapTo(janela, QPoint(0, 0)), w->size())});
    }
    return r;
}

// Overlaps, controls cut by an ancestor and captions cut short, one line each.
QStringList defeitos(QWidget *janela, QWidget *raiz)
{
    QStringList d;
    const auto ws = visiveis(janela, raiz);
    for (int i = 0; i < ws.size(); ++i) {
        const auto &[w, ret] = ws[i];
        for (int j = i + 1; j < ws.size(); ++j) {
            const auto &[v, outro] = ws[j];
            if (!ancestral(w, v) && !ancestral(v, w) && ret.intersects(outro))
                d << QStringLiteral("%1 sobre %2").arg(w->objectName() + u'/' + w->metaObject()->className(),
                                                       v->objectName() + u'/' + v->metaObject()->className());
        }
        // (A page scrolled up or down is not cut: the scroll area's viewport ends the walk.)
        for (QWidget *p = w->parentWidget(); p && p != janela && p->objectName() != u"qt_scrollarea_viewport"; p = p->parentWidget())
            if (!QRect(p->mapTo(janela, QPoint(0, 0)), p->size()).contains(ret)) {
                d << QStringLiteral("%1 cortado por %2").arg(w->objectName() + u'/' + w->metaObject()->className(), p->objectName());
                break;
            }
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull()
                                                   && l->width() < l->minimumSizeHint().width())
            d << QStringLiteral("legenda cortada: \"%1\"").arg(l->text());
    }
    return d;
}

class JanelaTamanho : public JanelaDemo {};

TEST_F(JanelaTamanho, NadaSeSobrepoeNemCortaNoMinimoEEm1366x768)
{
    carregaPrimeira();
    auto *paginas = filho<QTabWidget>("pcItens");
    auto *detalhe = filho<QTabWidget>("pcDetalheItem");
    const QSize minimo = janela->minimumSize();
    // Fits the smallest common laptop screen with room to spare.
    EXPECT_LE(minimo.width(), 1280);
    EXPECT_LE(minimo.height(), 720);
    std::printf("tamanho mínimo: %dx%d\n", minimo.width(), minimo.height());
    struct Tamanho {
        QSize tamanho;
        const char *nome;
    };
    for (const Tamanho &t : {Tamanho{QSize(1366, 768), "1366x768"}, Tamanho{minimo, "minimo"}}) {
        janela->resize(t.tamanho);
        QTest::qWait(50);
        for (int i = 0; i < paginas->count(); ++i) {
            if (!paginas->isTabVisible(i))
                continue;
            paginas->setCurrentIndex(i);
            const int internas = paginas->widget(i) == filho<QWidget>("tsProdutos") ? detalhe->count() : 1;
            for (int k = 0; k < internas; ++k) {
                if (internas > 1)
                    detalhe->setCurrentIndex(k);
                QTest::qWait(20);
                const QString nome = paginas->widget(i)->objectName() + (internas > 1 ? u'-' + detalhe->widget(k)->objectName() : QString());
                SCOPED_TRACE((QString::fromLatin1(t.nome) + u' ' + nome).toStdString());
                EXPECT_TRUE(janela->grab().save(QStringLiteral("%1/janela-%2-%3.png").arg(pastaCapturas(), QString::fromLatin1(t.nome), nome)));
                const QStringList d = defeitos(janela.get(), janela->centralWidget());
                EXPECT_TRUE(d.isEmpty()) << d.join(u'\n').toStdString();
            }
        }
    }
    detalhe->setCurrentIndex(0);
}

// At 1366×768 the items grid shows at least ten rows and every column without scrolling sideways.
TEST_F(JanelaTamanho, GradeDeItensMostraDezLinhasETodasAsColunas)
{
    carregaPrimeira();
    janela->resize(1366, 768);
    filho<QTabWidget>("pcItens")->setCurrentWidget(filho<QWidget>("tsProdutos"));
    QTest::qWait(50);
    auto *grade = filho<QTableView>("grdItens");
    const int linhas = (grade->viewport()->height()) / grade->verticalHeader()->defaultSectionSize();
    EXPECT_GE(linhas, 10);
    int largura = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (!grade->isColumnHidden(c))
            largura += grade->columnWidth(c);
    EXPECT_LE(largura, grade->viewport()->width());
}

// Tab walks through what the person can change or click; read-only values are left out.
TEST_F(JanelaTamanho, TabSoPassaPeloQueSeEdita)
{
    carregaPrimeira();
    auto *paginas = filho<QTabWidget>("pcItens");
    for (const char *pagina : {"tsDados", "tsProdutos", "tsTotais", "tsInfAdicionais"}) {
        SCOPED_TRACE(pagina);
        paginas->setCurrentWidget(filho<QWidget>(pagina));
        QTest::qWait(20);
        for (QWidget *w : filho<QWidget>(pagina)->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            const auto *e = qobject_cast<QLineEdit *>(w);
            const auto *t = qobject_cast<QTextEdit *>(w);
            EXPECT_FALSE((e && e->isReadOnly()) || (t && t->isReadOnly())) << w->objectName().toStdString();
        }
    }
}

// Every lookup has a key, told in its button's tool tip, that opens it as the button does.
TEST_F(JanelaTamanho, AtalhoDeCadaBuscaAbreABusca)
{
    carregaPrimeira();
    struct Caso {
        const char *botao;
        QKeySequence tecla;
        const char *titulo;
    };
    const Caso casos[] = {
        {"btnBusca_Destin", QKeySequence(Qt::Key_F3), "Busca Destinação"},
        {"btnBusca_Represen", QKeySequence(Qt::Key_F4), "Busca Representante/Vendedor"},
        {"btnBusca_condpagto", QKeySequence(Qt::Key_F7), "Busca Condição de Pagamento"},
        {"btnBusca_Transpor", QKeySequence(Qt::Key_F8), "Busca Transportadora"},
        {"btnAlteraCST", QKeySequence(Qt::CTRL | Qt::Key_T), nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botao);
        EXPECT_TRUE(filho<QWidget>(c.botao)->toolTip().contains(c.tecla.toString(QKeySequence::NativeText)))
            << filho<QWidget>(c.botao)->toolTip().toStdString();
        QString aberto;
        Qt::WindowFlags bordas;
        roteiro.quandoAbrir<QDialog>([&](QDialog *d) {
            aberto = d->windowTitle();
            bordas = d->windowFlags();
            d->reject();
        });
        filho<QTabWidget>("pcItens")->setCurrentWidget(filho<QWidget>("tsProdutos"));
        QApplication::setActiveWindow(janela.get());
        QTest::qWaitForWindowActive(janela.get());
        QTest::keySequence(janela.get(), c.tecla);
        QTest::qWait(50);
        EXPECT_EQ(roteiro.pendentes(), 0);
        if (c.titulo)
            EXPECT_EQ(aberto, QString::fromUtf8(c.titulo));
        EXPECT_FALSE(bordas & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

// A typed value the invoice cannot take is put back, and the person is told why where they look:
// in the status bar and on the field itself, as well as in the log.
TEST_F(JanelaTamanho, ValorRecusadoDizPorQue)
{
    carregaPrimeira();
    ASSERT_GT(janela->Preparacao().Datasets.NotaV().RecordCount(), 0);
    filho<QTabWidget>("pcItens")->setCurrentWidget(filho<QWidget>("tsCobranca"));
    QTest::qWait(20);
    auto *data = janela->findChild<QWidget *>(QStringLiteral("gbDadosVencimento"))->findChild<QLineEdit *>(QStringLiteral("edtData"));
    ASSERT_NE(data, nullptr);
    const QString antes = data->text();
    data->setFocus();
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("31/02/2025"));
    QTest::keyClick(data, Qt::Key_Return);
    EXPECT_EQ(data->text(), antes);
    EXPECT_TRUE(filho<QLabel>("lbDica")->text().contains(QStringLiteral("31/02/2025"))) << filho<QLabel>("lbDica")->text().toStdString();
    EXPECT_TRUE(data->toolTip().contains(QStringLiteral("recusado"))) << data->toolTip().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("31/02/2025")));
}

} // namespace
