#pragma once

#include <QObject>
#include <QTimer>

class QProcess;

// A page's time budget in the OCR program. Poppler's rendering of a page
// cannot be cut short from inside (a picture that claims a million pixels
// square decodes for hours), so the program that starts the recogniser
// ends it when a page takes longer.
inline constexpr int OcrPageSeconds = 120;
// OcrPageSeconds; PATENTDL_OCR_PAGE_SECONDS sets another for tests.
int OcrPageBudgetSeconds();

// Keeps the page budget of an OCR program started with --progress: the time
// from its start, and from each page it says is done, to the next. When it
// runs out the program is ended (EndOcrProgram) and overrun() is true. A
// child of the process; make it before process.start().
class OcrPageWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OcrPageWatch)
public:
    explicit OcrPageWatch(QProcess &process);
    bool overrun() const { return m_overrun; }
    // "a page took more than 120 s", in the OCR program's own words.
    static QString OverrunText();

private:
    QTimer m_timer;
    bool m_overrun = false;
};

// Asks the OCR program to end (SIGTERM: it removes its temporary files at
// once, also while a page is being rendered) and kills it if it still runs
// half a second later.
void EndOcrProgram(QProcess &process);
