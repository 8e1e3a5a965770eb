#pragma once

class OpsQuotaMeter;
class QLabel;
class QMainWindow;

// Shows the run's OPS quota meter at the right of the window's status bar,
// kept to the meter's last figures; hidden until an answer has given some.
QLabel *AddOpsQuotaLabel(QMainWindow &window, const OpsQuotaMeter &meter);
