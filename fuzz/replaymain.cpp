// Without libFuzzer: reads each file named (or every file of each folder
// named) and hands it to the target once. A crash, a sanitizer report or an
// input that takes too long fails the run, as it would under the fuzzer.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {
constexpr qint64 SlowInputMs = 5000;

bool replay(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    QElapsedTimer timer;
    timer.start();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    if (timer.elapsed() > SlowInputMs) {
        std::fprintf(stderr, "%s: %lld ms for one input\n", qPrintable(path), qlonglong(timer.elapsed()));
        return false;
    }
    return true;
}
}

int main(int argc, char **argv)
{
    int inputs = 0;
    bool fine = true;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                fine = replay(it.next()) && fine;
                ++inputs;
            }
        } else {
            fine = replay(path) && fine;
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return fine && inputs > 0 ? 0 : 1;
}
