#pragma once

#include "base/aboutinfo.h"

#include <QDialog>

class QLabel;

// The about box: the text of AboutText, selectable so the folders can be
// copied, and one button to close it.
class fAbout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(fAbout)
public:
    explicit fAbout(const AboutFacts &facts, QWidget *parent = nullptr);

private:
    QLabel *Label1;
};

// Opens the about box of this run modally over the owner.
void ShowAboutBox(QWidget *owner);
