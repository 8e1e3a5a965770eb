/*
 * Runs the patentdl binary from PATENTDL_BIN_DIR as a child process and checks its exit codes,
 * standard output and standard error for global options, for each subcommand's options and for
 * usage errors, which exit with 2. Other tests check that four texts agree with each subcommand's
 * --help: the usage line and option lines of the help itself, the man page, the README's
 * command-line section and the bash completion script. Data rows are generated per subcommand from
 * Names. helpOptions extracts the option list from a help text, so help, manual and usage line can
 * be compared with each other.
 */
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
    void subcommandLines_data();
    void subcommandLines();
    void helpSaysWhatEachOptionDoes_data();
    void helpSaysWhatEachOptionDoes();
    void manualListsTheOptionsOfTheHelp_data();
    void manualListsTheOptionsOfTheHelp();
    void completion_data();
    void completion();
    void readmeShowsTheUsageLines();
    void noDisplayGivesAOneLineError();

private:
    // The outcome of one run; exitCode stays -1 if the program did not finish within 30 s or did
    // not exit normally.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // The binary under test, in the folder given by PATENTDL_BIN_DIR.
    static QString program() { return qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl"); }
    static Run run(const QStringList &args, const QString &workingDirectory = {});
};

namespace {
// The subcommands, in alphabetical order; help is not among them. readmeShowsTheUsageLines relies
// on this order, since it sorts only the README side.
const QStringList Names{"analyse", "check",       "demo-server", "download",  "harvest",
                        "merge",   "merge-pages", "ocr",         "ops-search"};

// The options a help lists, in its order: "--folder", "-h, --help" as "--help".
QStringList helpOptions(const QString &help)
{
    // Matches only option lines indented by exactly two spaces. "  -h, --help  ..." gives "--help"
    // and "  --folder DIR" gives "--folder"; lines indented further do not match. MultilineOption
    // makes ^ match at the start of each line.
    static const QRegularExpression line(QStringLiteral("^  (?:-h, )?(--[a-z-]+)"),
                                         QRegularExpression::MultilineOption);
    QStringList options;
    for (auto match = line.globalMatch(help); match.hasNext();)
        options += match.next().captured(1);
    return options;
}
}

CommandLineTest::Run CommandLineTest::run(const QStringList &args, const QString &workingDirectory)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes the OPS credentials, so the results do not depend on credentials set in the
    // environment the tests run in.
    env.remove(QStringLiteral("PATENTDL_OPS_KEY"));
    env.remove(QStringLiteral("PATENTDL_OPS_SECRET"));
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program(), args);
    Run result;
    // On a timeout the result keeps exitCode -1 and empty output, so every comparison of the
    // caller fails.
    if (!process.waitForFinished(30000))
        return result;
    // A crash is mapped to -1, so it can never pass as an expected exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void CommandLineTest::frame_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "patentdl 1.0.0\n"
                               << "";
    QTest::newRow("help lists subcommands") << QStringList{"help"} << 0 << "Subcommands:"
                                            << "";
    QTest::newRow("--help lists subcommands") << QStringList{"--help"} << 0 << "\n  merge-pages  "
                                              << "";
    QTest::newRow("-h lists subcommands") << QStringList{"-h"} << 0 << "\n  ops-search  "
                                          << "";
    QTest::newRow("--help-all: every subcommand under its heading")
        << QStringList{"--help-all"} << 0 << "\n\npatentdl ocr:\nusage: patentdl ocr [--languages L]"
        << "";
    QTest::newRow("help SUBCOMMAND") << QStringList{"help", "merge"} << 0 << "usage: patentdl merge --output OUT.pdf"
                                     << "";
    // A misspelt name gets a suggestion, followed by the list of subcommands, which starts with
    // help.
    QTest::newRow("help of a misspelt subcommand")
        << QStringList{"help", "mrege"} << 2 << ""
        << "patentdl: unknown subcommand mrege; did you mean merge?\nsubcommands: help, analyse, check,";
    QTest::newRow("misspelt subcommand: the nearest one")
        << QStringList{"downlaod"} << 2 << ""
        << "patentdl: unknown subcommand downlaod; did you mean download?\n";
    // With no name close enough, there is no suggestion; only the list follows.
    QTest::newRow("unknown subcommand, nothing near") << QStringList{"frobnicate"} << 2 << ""
                                                      << "patentdl: unknown subcommand frobnicate\nsubcommands: help, ";
    QTest::newRow("unknown option") << QStringList{"--frob"} << 2 << ""
                                    << "patentdl: unknown option --frob\nusage: patentdl";
    QTest::newRow("--language: neither zh nor en") << QStringList{"--language", "fr"} << 2 << ""
                                                   << "patentdl: --language takes zh or en, not fr\n";
    QTest::newRow("--language without its value") << QStringList{"--language"} << 2 << ""
                                                  << "patentdl: --language needs zh or en\n";
    QTest::newRow("--language en: the command line's output as it is")
        << QStringList{"--language", "en", "help", "check"} << 0 << "usage: patentdl check [--pdf] FILE..."
        << "";
    QTest::newRow("--search-host without its address") << QStringList{"--search-host"} << 2 << ""
                                                       << "patentdl: --search-host needs an address\n";
    // The global options are read as a subcommand's are.
    QTest::newRow("--search-host=URL before --version")
        << QStringList{"--search-host=http://127.0.0.1:9", "--version"} << 0 << "patentdl 1.0.0\n"
        << "";
    QTest::newRow("--language=en before help SUBCOMMAND")
        << QStringList{"--language=en", "help", "check"} << 0 << "usage: patentdl check [--pdf] FILE..."
        << "";
    // Options before -- are global; the words after it are the subcommand and its arguments.
    QTest::newRow("-- ends the global options")
        << QStringList{"--ops-host", "http://127.0.0.1:9", "--", "help", "merge"} << 0
        << "usage: patentdl merge --output OUT.pdf"
        << "";
    // After --, even --version is taken as a subcommand name and rejected.
    QTest::newRow("after --, a word with dashes is a subcommand's name") << QStringList{"--", "--version"} << 2 << ""
                                                                         << "patentdl: unknown subcommand --version\n";
    QTest::newRow("--language=fr") << QStringList{"--language=fr"} << 2 << ""
                                   << "patentdl: --language takes zh or en, not fr\n";
    QTest::newRow("unknown option after --ops-host=URL")
        << QStringList{"--ops-host=http://127.0.0.1:9", "--frob"} << 2 << ""
        << "patentdl: unknown option --frob\nusage: patentdl";
    QTest::newRow("a value missing after --language=en") << QStringList{"--language=en", "--search-host"} << 2 << ""
                                                         << "patentdl: --search-host needs an address\n";
    // --download-list takes a single file, so a second plain argument is a usage error.
    QTest::newRow("--download-list=FILE and one more") << QStringList{"--download-list=a.txt", "b.txt"} << 2 << ""
                                                       << "patentdl: --download-list takes one file; b.txt is more\n";
}

void CommandLineTest::frame()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    const Run result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(stdoutHas), qPrintable(result.out));
    QVERIFY2(result.err.contains(stderrHas), qPrintable(result.err));
    // A usage error (exit code 2) writes nothing to stdout and ends stderr with the hint line. Any
    // other exit code requires stderr to be empty.
    if (exitCode == 2) {
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.endsWith(QStringLiteral("Try 'patentdl --help' for more information.\n")),
                 qPrintable(result.err));
    } else {
        QCOMPARE(result.err, QString());
    }
}

void CommandLineTest::subcommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");    // what stdout starts with
    QTest::addColumn<QString>("reason"); // a usage error's first line, after "patentdl NAME: "

    // Four rows for each subcommand, all expecting exit code 0 and a stdout that starts with the
    // subcommand's usage line.
    for (const QString &name : Names) {
        const QString usage = QStringLiteral("usage: patentdl %1 ").arg(name);
        QTest::addRow("%s --help", qPrintable(name)) << QStringList{name, "--help"} << 0 << usage << "";
        QTest::addRow("%s -h", qPrintable(name)) << QStringList{name, "-h"} << 0 << usage << "";
        QTest::addRow("help %s", qPrintable(name)) << QStringList{"help", name} << 0 << usage << "";
        // -h wins even after an argument and an unknown option: the help is printed and no error
        // is reported.
        QTest::addRow("%s: -h after an argument and a wrong option", qPrintable(name))
            << QStringList{name, "x", "-h", "--nope"} << 0 << usage << "";
    }
    // Usage errors: which argument and why.
    QTest::newRow("unknown short option") << QStringList{"check", "-x", "a"} << 2 << ""
                                          << "unknown option -x";
    QTest::newRow("long option with one dash") << QStringList{"check", "-pdf", "a"} << 2 << ""
                                               << "unknown option -pdf";
    QTest::newRow("switch with a value") << QStringList{"check", "--pdf=yes", "a"} << 2 << ""
                                         << "--pdf takes no value";
    QTest::newRow("value missing at the end") << QStringList{"merge", "a.pdf", "--output"} << 2 << ""
                                              << "--output needs a file name";
    // An empty value after = counts as missing and is reported with the option's allowed range.
    QTest::newRow("empty value after =") << QStringList{"download", "--threads=", "http://127.0.0.1/a"} << 2 << ""
                                         << "--threads needs a number from 1 to 6";
    QTest::newRow("a value that looks like an option")
        << QStringList{"harvest", "--delay", "-1", "http://127.0.0.1/"} << 2 << ""
        << "--delay needs a number of seconds from 0 to 86400";
    QTest::newRow("language name with a path") << QStringList{"ocr", "--languages", "../x", "a.pdf", "b.pdf"} << 2 << ""
                                               << "--languages takes names such as eng+deu, not ../x";
    QTest::newRow("folder missing") << QStringList{"analyse", "--folder"} << 2 << ""
                                    << "--folder needs a folder";
    QTest::newRow("a number out of range") << QStringList{"ops-search", "--max", "-5", "q"} << 2 << ""
                                           << "--max needs a number from 1 up, or \"all\"";
    QTest::newRow("a second folder") << QStringList{"merge-pages", "a", "b"} << 2 << ""
                                     << "one folder only; b is a second";
    QTest::newRow("demo-server takes no argument") << QStringList{"demo-server", "extra"} << 2 << ""
                                                   << "unknown argument extra";
    // Accepted forms.
    QTest::newRow("-- ends the options") << QStringList{"check", "--", "--pdf", "-h"} << 0 << "-\t--pdf\n-\t-h\n"
                                         << "";
    QTest::newRow("options after the files") << QStringList{"check", "a.txt", "--pdf"} << 0 << "skip\ta.txt\n"
                                             << "";
    QTest::newRow("- is a file name") << QStringList{"check", "--pdf", "-"} << 0 << "skip\t-\n"
                                      << "";
    // Only that the repeated option causes no usage error is checked here: exit code 1, with no
    // check of output.
    QTest::newRow("an option twice keeps the last value")
        << QStringList{"ops-search", "--max", "5000", "--max=30", "ti=x"} << 1 << ""
        << "";
    // Here the value comes after =; stdout starts with merge's failure message, as nothing.pdf
    // does not exist.
    QTest::newRow("--name=value") << QStringList{"merge", "--output=out.pdf", "nothing.pdf"} << 1 << "合并出错!"
                                  << "";
}

void CommandLineTest::subcommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, reason);
    QTemporaryDir dir; // check reads names from here, where none exists
    const Run result = run(args, dir.path());
    QCOMPARE(result.exitCode, exitCode);
    if (!out.isEmpty())
        QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
    if (exitCode == 2) {
        // A subcommand's usage error names the subcommand, the first argument of every exit-2 row.
        const QString name = args.constFirst();
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        // Three lines, each ending in a newline, split into 4 parts: reason, usage line, hint, and
        // an empty string after the last newline.
        QCOMPARE(lines.size(), 4);
        // For example "patentdl check: unknown option -x".
        QCOMPARE(lines.at(0), QStringLiteral("patentdl %1: %2").arg(name, reason));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("usage: patentdl %1 ").arg(name)), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QStringLiteral("Try 'patentdl %1 --help' for more information.").arg(name));
        QCOMPARE(result.out, QString());
    } else if (exitCode == 0) {
        // For exit code 1 nothing is required of stderr.
        QCOMPARE(result.err, QString());
    }
}

void CommandLineTest::helpSaysWhatEachOptionDoes_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : Names)
        QTest::newRow(qPrintable(name)) << name;
}

// Every option of the usage line has a line of its own that says what it
// does and its default (or that it is required).
void CommandLineTest::helpSaysWhatEachOptionDoes()
{
    QFETCH(QString, name);
    const Run result = run({name, QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    // Collects every long option on the usage line, whether it is optional (inside [ ]) or not.
    static const QRegularExpression inUsage(QStringLiteral("\\[?(--[a-z-]+)"));
    QStringList usageOptions;
    for (auto match = inUsage.globalMatch(lines.constFirst()); match.hasNext();)
        usageOptions += match.next().captured(1);
    QStringList listed = helpOptions(result.out);
    // The help's option list ends with --help, which the usage line does not show, so it is taken
    // off before the comparison.
    QCOMPARE(listed.takeLast(), QStringLiteral("--help"));
    // Sorting makes the comparison ignore order, but a repeated or missing option still makes it
    // fail.
    usageOptions.sort();
    listed.sort();
    QCOMPARE(listed, usageOptions);
    // Only lines starting with "  --" must state a default or say "required"; the "  -h, --help"
    // line is exempt.
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("  --")))
            QVERIFY2(line.contains(QLatin1String("(default")) || line.contains(QLatin1String("(required")),
                     qPrintable(line));
    }
}

void CommandLineTest::manualListsTheOptionsOfTheHelp_data()
{
    // The same rows: one for each subcommand.
    helpSaysWhatEachOptionDoes_data();
}

// The manual page is made from the helps: each subcommand's section lists
// the options its --help lists.
void CommandLineTest::manualListsTheOptionsOfTheHelp()
{
    QFETCH(QString, name);
    // The man page lies in man, beside the binary's folder.
    QFile page(qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/../man/patentdl.1"));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString roff = QString::fromUtf8(page.readAll());
    // The section: from its heading to the next one.
    const QString heading = QStringLiteral(".SH \"PATENTDL %1\"\n").arg(name.toUpper());
    const qsizetype start = roff.indexOf(heading);
    QVERIFY2(start >= 0, qPrintable(heading));
    // The search starts after this heading, so it finds the next section's heading.
    const qsizetype end = roff.indexOf(QStringLiteral("\n.SH "), start + heading.size());
    const QString section = roff.mid(start, end - start);
    // Tagged paragraphs: .TP, then the option as "\-\-name" in bold.
    static const QRegularExpression tagged(
        QStringLiteral("\\n\\.TP\\n(?:\\\\fB\\\\-h\\\\fR, )?\\\\fB((?:\\\\-|[a-z])+)"));
    QStringList inManual;
    for (auto match = tagged.globalMatch(section); match.hasNext();)
        inManual += match.next().captured(1).remove(QLatin1Char('\\'));
    // Unlike the usage-line check, this compares in order, with --help included.
    QCOMPARE(inManual, helpOptions(run({name, QStringLiteral("--help")}).out));
}

void CommandLineTest::completion_data()
{
    QTest::addColumn<QString>("line"); // what is typed before Tab
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("subcommands") << "patentdl merge" << QStringList{"merge", "merge-pages"};
    QTest::newRow("after a top-level option") << "patentdl --ops-host http://x/ oc" << QStringList{"ocr"};
    QTest::newRow("options of a subcommand") << "patentdl ocr --" << QStringList{"--help", "--languages"};
    QTest::newRow("words of an option's value") << "patentdl download --policy o" << QStringList{"overwrite"};
    QTest::newRow("a file where one is asked") << "patentdl download --list pag" << QStringList{"pages.txt"};
    QTest::newRow("a folder where one is asked") << "patentdl merge-pages p" << QStringList{"patents"};
    // check takes files as its arguments, so both the file and the folder are offered.
    QTest::newRow("files as arguments") << "patentdl check p" << QStringList{"pages.txt", "patents"};
    // ops-search takes a query, so nothing is offered.
    QTest::newRow("nothing for a query") << "patentdl ops-search p" << QStringList{};
    QTest::newRow("help SUBCOMMAND") << "patentdl help ops" << QStringList{"ops-search"};
    QTest::newRow("after a top-level option=value") << "patentdl --ops-host=http://x/ oc" << QStringList{"ocr"};
    QTest::newRow("a top-level option's value after =") << "patentdl --language=e" << QStringList{"en"};
    QTest::newRow("a subcommand option's value after =") << "patentdl download --policy=o" << QStringList{"overwrite"};
}

// The completion script, run by bash with bash-completion's helpers, in a
// folder holding pages.txt and the folder patents. It is handed the words as
// bash splits the line: "=" and ":" are words of their own.
void CommandLineTest::completion()
{
    QFETCH(QString, line);
    QFETCH(QStringList, offered);
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath(QStringLiteral("pages.txt"))).open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("patents")));
    // $1 is the completion script, $2 the binary's folder, put first on PATH, and $3 the typed
    // line; the cursor is placed at the end of the line.
    const QString script = QStringLiteral(
        "source /usr/share/bash-completion/bash_completion\n"
        "source \"$1\"\n"
        "PATH=\"$2:$PATH\"\n"
        "COMP_LINE=\"$3\"; COMP_POINT=${#COMP_LINE}\n"
        "mapfile -t COMP_WORDS < <(grep -oE '[=:]+|[^[:space:]=:]+' <<<\"$COMP_LINE\")\n"
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_patentdl patentdl \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n");
    QProcess bash;
    bash.setWorkingDirectory(dir.path());
    // With -c, the word after the script becomes $0, so the three words after it become $1 to $3.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), script, QStringLiteral("bash"),
                QStringLiteral(PATENTDL_SOURCE_DIR "/packaging/bash-completion/patentdl"),
                qEnvironmentVariable("PATENTDL_BIN_DIR"), line});
    QVERIFY(bash.waitForFinished(30000));
    // Any message from bash or the script fails the test.
    QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
    QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &word : got)
        word = word.trimmed().remove(QLatin1Char('/'));
    QCOMPARE(got, offered);
}

// The README's command-line section shows each subcommand's usage line as
// its help prints it (wrapped lines joined).
void CommandLineTest::readmeShowsTheUsageLines()
{
    QFile readme(QStringLiteral(PATENTDL_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("## Command line\n\n```\n"));
    QVERIFY(start >= 0);
    // 20 characters past the start is just after the opening fence's backticks, so this finds the
    // closing fence.
    const qsizetype end = text.indexOf(QStringLiteral("```"), start + 20);
    QStringList shown;
    for (const QString &line : text.mid(start + 20, end - start - 20).split(QLatin1Char('\n'))) {
        // Indented lines continue the previous usage line and are joined to it with a space. A
        // line starting with "patentdl" followed by a name from Names starts a new one, and all
        // other lines are ignored.
        if (line.startsWith(QLatin1Char(' ')) && !shown.isEmpty())
            shown.last() += QLatin1Char(' ') + line.simplified();
        else if (line.startsWith(QLatin1String("patentdl ")) && Names.contains(line.section(QLatin1Char(' '), 1, 1)))
            shown += line.simplified();
    }
    QStringList usages;
    for (const QString &name : Names)
        usages += run({name, QStringLiteral("--help")}).out.section(QLatin1Char('\n'), 0, 0).mid(7);
    shown.sort();
    QCOMPARE(shown, usages);
}

void CommandLineTest::noDisplayGivesAOneLineError()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variables set, the graphical program cannot start.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    // Started without arguments, the program must exit normally with code 1 and write exactly one
    // line, which mentions "no display".
    process.start(program(), {});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY(err.contains(QStringLiteral("no display")));
}

PATENTDL_TEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
