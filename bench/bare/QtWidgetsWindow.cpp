// The second yardstick of StartupBench: the widgets of the program's main
// window (a menu bar with three menus, two line edits and a button) in plain
// Qt, shown once. It pays for what any window with text pays for and the bare
// window does not: the font database, the first font and the text layout.

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QWidget Window;
    auto* Menu = new QMenuBar(&Window);
    for (const char* Title : {"File", "Options", "Help"})
        Menu->addMenu(QString::fromLatin1(Title));
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setMenuBar(Menu);
    Layout->addWidget(new QLineEdit);
    Layout->addWidget(new QLineEdit);
    Layout->addWidget(new QPushButton(QStringLiteral("&Generate")));
    Window.show();
    QMetaObject::invokeMethod(&Application, &QCoreApplication::quit, Qt::QueuedConnection);
    return QApplication::exec();
}
