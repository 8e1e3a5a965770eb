// Without libFuzzer: reads each file named (or every file of each folder
// named) and hands it to the target once. A crash, a sanitizer report, an
// input that takes too long or one that asks for more memory than the
// fuzzer allows fails the run, as it would under the fuzzer.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// The fuzzer's malloc limit (its -rss_limit_mb=2048): one allocation larger
// than that fails the run, as it would under the fuzzer, even where it would
// be granted here and never touched. (Under the address and the thread
// sanitizer the allocator is theirs: one replaced here would hand them
// memory they did not allocate.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PATENTDL_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PATENTDL_OWN_ALLOCATOR 1
#endif
#ifndef PATENTDL_OWN_ALLOCATOR
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);

namespace {
constexpr size_t MallocLimitBytes = size_t(2048) * 1024 * 1024;

void checkSize(size_t size)
{
    if (size > MallocLimitBytes) {
        std::fprintf(stderr, "out of memory: one allocation of %zu bytes, more than the fuzzer's limit\n", size);
        std::abort();
    }
}
}

void *malloc(size_t size)
{
    checkSize(size);
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    checkSize(count * size);
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, size_t size)
{
    checkSize(size);
    return __libc_realloc(pointer, size);
}
}
#endif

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
