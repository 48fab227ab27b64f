// The yardstick of StartupBench: a Qt program with nothing of its own, which
// shows one window and quits, as the program does when started with -Exit.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QMainWindow Window;
    Window.show();
    QMetaObject::invokeMethod(&Application, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
