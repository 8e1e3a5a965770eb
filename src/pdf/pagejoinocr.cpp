#include "pdf/pagejoinprocess.h"

#include "base/showntext.h"
#include "pdf/helperprocess.h"
#include "pdf/joinedpages.h"
#include "pdf/mergeoutput.h"
#include "pdf/ocrshare.h"
#include "pdf/ocrwatch.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <utility>

namespace {
// One of the texts of pagejoinprocess.h as the user sees it.
QString Shown(const QString &text)
{
    return ShownText("PageJoinProcess", text);
}
}

void PageJoinProcess::startOcr(const QString &input)
{
    if (!QFileInfo(m_ocrProgram).isExecutable()) {
        m_note = Shown(NoLayerText).arg(m_ocrProgram);
        if (m_layerOnly)
            finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
        else
            place(workPath(JoinedName));
        return;
    }
    m_ocrShare = OcrShares::instance().take(qMax(1, int(m_job.inputs.size())));
    if (m_ocrShare.threads == 0) {
        // Other layers take all the memory recognisers may have: this one
        // waits for theirs.
        m_shareWait = connect(
            &OcrShares::instance(), &OcrShares::returned, this, [this, input] { startOcr(input); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    auto *process = new QProcess(this);
    m_ocr = process;
    m_ocrWatch = new OcrPageWatch(*process);
    // Told to end with this program: it removes its own temporary files.
    EndWithThisProgram(*process, SIGTERM);
    // Its own temporary files go into the work folder, which a stop removes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), workFolder());
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProgram(m_ocrProgram);
    process->setArguments({QStringLiteral("--languages"), m_job.ocrLanguages, QStringLiteral("--threads"),
                           QString::number(m_ocrShare.threads), QStringLiteral("--memory"),
                           QString::number(m_ocrShare.memoryMiB), QStringLiteral("--progress"), input,
                           workPath(SearchableName)});
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this, &PageJoinProcess::readOcrOutput);
    connect(process, &QProcess::finished, this, &PageJoinProcess::ocrEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ocrEnded();
    });
    process->start();
}

void PageJoinProcess::readOcrOutput()
{
    if (!m_ocr)
        return;
    while (m_ocr->canReadLine()) {
        const QStringList words = QString::fromLatin1(m_ocr->readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words.at(0) == QLatin1String("page"))
            emit ocrProgress(words.at(1).toInt(), words.at(2).trimmed().toInt());
        else if (words.size() == 3 && words.at(0) == QLatin1String("layered"))
            m_layered = words.at(1).toInt();
    }
}

void PageJoinProcess::ocrEnded()
{
    if (!m_ocr)
        return;
    readOcrOutput();
    const bool normal = m_ocr->exitStatus() == QProcess::NormalExit && m_ocr->exitCode() == 0
        && m_ocr->error() != QProcess::FailedToStart;
    const QByteArray errors = m_ocr->error() == QProcess::FailedToStart ? QByteArray() : m_ocr->readAllStandardError();
    QString message = ProgramMessage(errors, m_ocr->exitCode(), QStringLiteral("patentdl-ocr"));
    if (m_ocr->error() == QProcess::FailedToStart)
        message = m_ocrProgram;
    else if (m_ocrWatch && m_ocrWatch->overrun())
        message = OcrPageWatch::OverrunText(); // ended from here, it says nothing of it
    endOcr();
    const bool layered = normal && QFileInfo::exists(workPath(SearchableName));
    // Written, but pages it could not do are named ("page 3: cannot be rendered").
    if (!layered || !errors.trimmed().isEmpty())
        m_note = Shown(NoLayerText).arg(message);
    // Every page had text already: the file there stays as it is.
    if (layered && m_layerOnly && m_layered == 0) {
        finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
        return;
    }
    if (!layered) {
        afterOcr(false);
        return;
    }
    // The layered file has each page of the one it was laid over, or none of it is used.
    countPages(workPath(SearchableName), {m_layerOnly ? m_job.output : workPath(JoinedName)},
               &PageJoinProcess::layeredCounted);
}

void PageJoinProcess::layeredCounted(const JoinedPages &pages)
{
    if (!pages.whole())
        m_note = Shown(NoLayerText).arg(IncompleteJoinDetail(pages));
    afterOcr(pages.whole());
}

void PageJoinProcess::afterOcr(bool layered)
{
    const QString searchable = workPath(SearchableName);
    if (m_layerOnly) {
        // No layer could be made: the file there stays as it is.
        if (!layered) {
            finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
            return;
        }
        const QString failure = ReplaceWithJoined(searchable, m_job.output);
        if (!failure.isEmpty()) {
            finish(GroupOutcome::Error, failure);
            return;
        }
        const qint64 bytes = QFileInfo(m_job.output).size();
        finish(GroupOutcome::Done, JoinedSizeText(bytes), bytes);
        return;
    }
    place(layered ? searchable : workPath(JoinedName));
}

void PageJoinProcess::endOcr()
{
    disconnect(m_shareWait);
    endChild(m_ocr);
    OcrShares::instance().giveBack(std::exchange(m_ocrShare, OcrShare()));
}
