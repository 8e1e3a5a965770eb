#pragma once

#include <QString>

class QByteArray;
class QProcess;

// A helper program (the merge or the OCR program) ends with the program
// that starts it, however that ends, kill -9 included: the child asks the
// kernel for `signal` when its parent goes (PR_SET_PDEATHSIG), and ends at
// once when the parent went before it asked. The kernel sends it when the
// thread that started the child ends, so helpers are started from the main
// thread, which lives as long as the program. Call before process.start().
void EndWithThisProgram(QProcess &process, int signal);

// A helper program's last line on stderr without its name ("program: ");
// "exit N" when it wrote nothing.
QString ProgramMessage(const QByteArray &errors, int exitCode,
                       const QString &program = QStringLiteral("patentdl-merge"));
