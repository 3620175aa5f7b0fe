/*
 * Checks the Portuguese texts the application gives to control resources through TextoRecurso, the
 * loading of Qt's own Portuguese translation by TraduzRecursos, and the splash screen's version
 * line and frameless size. The dialog tests skip when qtbase_pt_BR.qm is absent from Qt's
 * translations path, because their expectations depend on that file.
 */
#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QCoreApplication>
#include <QFile>
#include <QAbstractButton>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>

#include "app/gui/TfrmSplash.h"
#include "app/gui/TraduzRecursos.h"

namespace {

TEST(TraduzRecursos, TextosDosControles)
{
    // Each case is a group, an English original and the expected text; an entry without a
    // translation, like "is past", comes back unchanged.
    const std::tuple<const char *, const char *, const char *> casos[] = {
        {"EditorData", "Today", "hoje"}, // set twice: the later one wins
        {"Datas", "Today", "Hoje"},
        {"Grade", "No data to display", "<Sem registros para Exibir>"},
        {"Logico", "True", "Verdadeiro"},
        {"Operadores", "does not contain", "nao contem"},
        {"ListaFiltro", "(Custom...)", "(Modificar..)"},
        {"Operadores", "is past", "is past"}, // stays in English
    };
    for (const auto &[grupo, original, esperado] : casos) {
        SCOPED_TRACE(original);
        EXPECT_EQ(TextoRecurso(QString::fromUtf8(grupo), QString::fromUtf8(original)), QString::fromUtf8(esperado));
    }
    // The CR LF inside the original survives the lookup.
    EXPECT_TRUE(TextoRecurso(QStringLiteral("Grade"), QStringLiteral("Missing component!\r\nPlease add a %s component to the form"))
                    .contains(QLatin1String("\r\n")));
}

TEST(TraduzRecursos, DialogosDoQtEmPortugues)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's Portuguese translation is not installed";
    TraduzRecursos();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

TEST(TfrmSplash, TextoDaVersao)
{
    // TextoVersao joins prefix, year and "Versão: " plus the version with single spaces; an empty
    // prefix leaves no leading space.
    EXPECT_EQ(TfrmSplash::TextoVersao(QStringLiteral("Aviso"), 2026, QStringLiteral("1.0.0.1")),
              QStringLiteral("Aviso 2026 Versão: 1.0.0.1"));
    EXPECT_EQ(TfrmSplash::TextoVersao(QString(), 2026, QStringLiteral("1.0.0.1")), QStringLiteral("2026 Versão: 1.0.0.1"));
    TfrmSplash s;
    EXPECT_EQ(s.size(), QSize(494, 273));
    EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
}

} // namespace

namespace {

// Texts of every button of a dialog (without the "&" of accelerators).
QStringList textosDosBotoes(const QWidget &dialogo)
{
    // Buttons with empty text are skipped, so only captioned buttons are compared.
    QStringList textos;
    for (const QAbstractButton *b : dialogo.findChildren<QAbstractButton *>())
        if (!b->text().isEmpty())
            textos << b->text().remove(u'&');
    return textos;
}

} // namespace

TEST(TraduzRecursos, DialogosDeArquivoEPastaSemIngles)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's Portuguese translation is not installed";
    TraduzRecursos();
    for (QFileDialog::FileMode modo : {QFileDialog::ExistingFile, QFileDialog::Directory}) {
        QFileDialog d(nullptr, QStringLiteral("Selecione o XML NF-e"));
        // The non-native dialog is forced so its buttons are Qt widgets that findChildren can see;
        // file and folder modes are both checked.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(modo);
        const QStringList textos = textosDosBotoes(d);
        EXPECT_FALSE(textos.isEmpty());
        for (const char *ingles : {"OK", "Cancel", "Open", "Choose", "Yes", "No"})
            EXPECT_FALSE(textos.contains(QString::fromLatin1(ingles))) << ingles << " in " << textos.join(u',').toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(u',').toStdString();
    }
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // All four standard buttons have text, and none of them is in English.
    EXPECT_EQ(textosDosBotoes(caixa).size(), 4);
    for (const QString &t : textosDosBotoes(caixa))
        for (const char *ingles : {"OK", "Cancel", "Yes", "No"})
            EXPECT_NE(t, QString::fromLatin1(ingles));
}
