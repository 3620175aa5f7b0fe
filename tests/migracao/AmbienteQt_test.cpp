#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The Qt application object for the whole run (the SQL drivers are plugins).
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "tests_migracao";
            static char *argv[] = {nome, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
};

::testing::Environment *const g_ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

} // namespace
