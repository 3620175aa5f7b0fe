// One application object for the whole test program, as the desktop program has.
#include <gtest/gtest.h>

#include "app/gui/TAplicacaoLumexo.h"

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

} // namespace
