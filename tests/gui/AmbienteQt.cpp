// One application object for the whole test program, as the desktop program has.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/gui/TAplicacaoLumexo.h"
#include "core/IniPrograma.h"

namespace {

class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "tests_gui";
        static char *argv[] = {nome, nullptr};
        m_app = new TAplicacaoLumexo(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    TAplicacaoLumexo *m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment *const g_ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

// Each test gets the program's INI file in a folder of its own: the window and the lookups write
// their last choices there, and tests run side by side must not read or delete each other's.
class IniPorTeste : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        DefineArquivoIniPrograma(m_pasta->filePath(QStringLiteral("tests_gui.ini")));
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        DefineArquivoIniPrograma(QString());
        m_pasta.reset();
    }
    std::unique_ptr<QTemporaryDir> m_pasta;
};

[[maybe_unused]] const bool g_iniPorTeste = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new IniPorTeste);
    return true;
}();

} // namespace
