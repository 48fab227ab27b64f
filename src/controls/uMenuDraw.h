#pragma once
// The framework's own look of its menus: one gradient down the items of each
// drop-down menu, shadowed texts, and a picture column whose pictures are
// found by the items' names in the images folder.

#include <QtGlobal>

class QAction;
class QImage;
class QString;
class QWidget;

// Gives the items of Menu (a menu bar, a pop-up menu or a submenu) and of
// their submenus the framework's look, and each item without a picture the
// one of its name; a menu bar's own top-level items keep the standard look.
// A drop-down menu loads its pictures when it is first shown: a start that
// opens no menu reads none.
void PrepareMenuItems(QWidget* Menu);

// Loads now the pictures of the items of Menu and of its submenus that have
// none yet, for what shows them outside the menu (tool buttons).
void LoadMenuPictures(QWidget* Menu);

// The picture file for an item's name in the images folder, or nothing:
// "ViewLogFile1" takes ViewLogFile.png, else ViewLog.png, else View.png.
QString MenuPictureFileName(const QString& ItemName);

// The picture as the menu shows it: one of fewer than 16 colours tinted from
// light to dark, then scaled to 16 × 16 pixels of the screen (more device
// pixels at a higher ratio). Null when the file holds no picture.
QImage MenuPicture(const QString& FileName, qreal DevicePixelRatio);

// Makes the application's style the desktop's own, but with the extension
// button of menu bars drawn by the framework: the stock picture is a file that
// the image reader cannot take without loading every image plug-in, which a
// start would pay for when it makes the main menu.
void InstallApplicationStyle();
