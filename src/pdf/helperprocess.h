#pragma once

class QProcess;

// A helper program (the merge or the OCR program) ends with the program
// that starts it, however that ends, kill -9 included: the child asks the
// kernel for `signal` when its parent goes (PR_SET_PDEATHSIG), and ends at
// once when the parent went before it asked. The kernel sends it when the
// thread that started the child ends, so helpers are started from the main
// thread, which lives as long as the program. Call before process.start().
void EndWithThisProgram(QProcess &process, int signal);
