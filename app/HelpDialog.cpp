#include "app/HelpDialog.h"

#include <QVBoxLayout>

HelpDialog::HelpDialog()
{
    setWindowTitle("Quarrow Help");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&helptext);
    layout->addWidget(&closebutton, 0, Qt::AlignRight);
    closebutton.setText("Close");
    resize(640, 480);
}

HelpDialog::~HelpDialog()
{
    // The two controls are members: take them out of the layout before Qt would delete them.
    helptext.setParent(nullptr);
    closebutton.setParent(nullptr);
}
