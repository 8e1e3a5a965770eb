/*
 * Adds a status-bar label that mirrors the OPS quota meter's text. show runs once now and again on
 * every changed signal, hiding the label whenever the text is empty. The connection uses the label
 * as context, so it ends when the label is destroyed.
 */
#include "search/ui/opsquotalabel.h"

#include "search/opsquota.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

QLabel *AddOpsQuotaLabel(QMainWindow &window, const OpsQuotaMeter &meter)
{
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("OpsQuota"));
    const auto show = [label, &meter] {
        label->setText(meter.text());
        label->setVisible(!label->text().isEmpty());
    };
    show();
    QObject::connect(&meter, &OpsQuotaMeter::changed, label, show);
    window.statusBar()->addPermanentWidget(label);
    return label;
}
