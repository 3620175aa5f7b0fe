// One GUI application for the whole test program: the DANFE measures text with the fonts.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class AmbienteGui : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "tests_danfe";
        static char *argv[] = {nome, nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QGuiApplication *m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment *const g_ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteGui);

} // namespace
