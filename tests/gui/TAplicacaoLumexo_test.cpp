/*
 * Checks that an exception thrown from a slot or a timer callback is caught by the event loop and
 * becomes a single "Erro" line in the log, with no dialog opened and the program going on. A
 * memory log output is made the global TLog for the test and is unset at the end. Three kinds of
 * throw are covered: the program's ELumexo, a std::exception, and an int with no known type, which
 * gets a fixed message.
 */
#include <gtest/gtest.h>

#include "ImprimeQt.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/SaidaLogMemoria.h"

namespace {

// An exception that escapes a slot or an event handler becomes an error line, and the program goes on.
TEST(TAplicacaoLumexo, ExcecaoNoLacoDeEventosViraLinhaDeErro)
{
    SaidaLogMemoria tela;
    TLog log(&tela);
    TLog::DefineInstancia(&log);

    QPushButton botao(QStringLiteral("Carrega"));
    QObject::connect(&botao, &QPushButton::clicked, [] { throw ELumexo(QStringLiteral("Arquivo inválido: nota.xml")); });
    botao.show();

    struct Caso {
        const char *nome;
        std::function<void()> provoca;
        const char *linha;
    };
    const Caso casos[] = {
        {"ELumexo num clique", [&] { QTest::mouseClick(&botao, Qt::LeftButton); }, "Erro   : Arquivo inválido: nota.xml"},
        {"std::exception num temporizador",
         [] {
             QTimer::singleShot(0, [] { throw std::runtime_error("falha de leitura"); });
             // The zero-delay timer fires only while the event loop runs, so the throw happens
             // during event processing; qWait spins the loop long enough for that.
             QTest::qWait(20);
         },
         "Erro   : falha de leitura"},
        {"exceção sem tipo conhecido",
         [] {
             QTimer::singleShot(0, [] { throw 42; });
             QTest::qWait(20);
         },
         "Erro   : Erro inesperado sem descrição"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        log.Clear();
        c.provoca();
        // Exactly one line per exception, so the error is logged once and the log shows nothing
        // else.
        ASSERT_EQ(log.LtLog().size(), 1);
        EXPECT_TRUE(log.LtLog()[0].startsWith(u'|' + QString::fromUtf8(c.linha) + u' ')) << log.LtLog()[0].toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no dialog for it
    }
    TLog::DefineInstancia(nullptr);
}

} // namespace
