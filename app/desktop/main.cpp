#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tarvo - Lumexo - Venda"));
    w.showMaximized();
    return app.exec();
}
