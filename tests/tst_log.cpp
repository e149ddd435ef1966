/*
 * Tests the log as a table and as a file, and then the row sort of TableWidget. Logger is one
 * object for the whole run, so its rows and lines pile up from test to test: a test notes the
 * counts before it acts, or marks its entries with a prefix, and looks at what was added. Tests
 * that sort by another column put the newest-first order back, because others read the top rows as
 * the latest entries. The sort is run on KeyTable, which records the comparisons and swaps so that
 * their exact sequence can be compared.
 */
#include "gameexception.h"
#include "logger.h"
#include "tablewidget.h"
#include "teamexception.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QThread>
#include <QtTest>

namespace {

// Reads the file afresh on each call while the logger is still in use, so the tests count on an
// entry being in the file once log() has returned.
QStringList fileLines()
{
    QFile file(Logger::instance()->fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    // The line break after the last entry makes split() return an empty last part. Without
    // dropping it, two entries would count as three and last() would be empty.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A missing item reads like an empty one, so tests that need a filled cell check isEmpty()
// themselves.
QString cell(int row, int column)
{
    QTableWidgetItem* item = Logger::instance()->item(row, column);
    return item ? item->text() : QString();
}

// A table that records every comparison and swap its sort makes.
class KeyTable : public TableWidget
{
public:
    // Row i gets keys[i] and the letter i places after A, so names() tells where each row went:
    // keys 2, 1 start as AB and read BA once sorted.
    explicit KeyTable(const QVector<int>& keys)
    {
        setColumnCount(2);
        setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Name")});
        for (int i = 0; i < keys.size(); ++i) {
            insertRow(i);
            setText(i, 0, QString::number(keys[i]), Centred);
            setText(i, 1, QString(QChar('A' + i)), Left);
        }
    }
    // The recorded pair holds row numbers at the time of the call, so after a swap the same number
    // stands for another key. The texts are compared as numbers, which puts 9 before 10.
    bool lessThan(int a, int b) override
    {
        comparisons.append({a, b});
        return item(a, 0)->text().toInt() < item(b, 0)->text().toInt();
    }
    // The base class does the actual exchange. Without that call the rows would stay put and the
    // comparisons that follow would see the wrong keys.
    void swapRows(int a, int b) override
    {
        swaps.append({a, b});
        TableWidget::swapRows(a, b);
    }
    QString names() const
    {
        QString out;
        for (int r = 0; r < rowCount(); ++r)
            out += item(r, 1)->text();
        return out;
    }
    QVector<QPair<int, int>> comparisons;
    QVector<QPair<int, int>> swaps;
};

} // namespace

class LogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A collating locale, whatever the machine's: there a plain and the
        // view's order part.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The logger keeps its file in logs/, so the folder has to go before the first call of
        // instance(); afterwards the file in use would be removed.
        QDir("logs").removeRecursively();
        Logger::instance();
    }

    void logsFolderAndFileName()
    {
        const QFileInfo info(Logger::instance()->fileName());
        QCOMPARE(info.absolutePath(), QDir::current().absoluteFilePath("logs"));
        QVERIFY(QRegularExpression("^\\d{17}\\.log$").match(info.fileName()).hasMatch());
        QVERIFY(info.exists());
    }

    void lineFormatAndNewestOnTop()
    {
        Logger* log = Logger::instance();
        const int before = log->rowCount();
        log->log("first", "GUI");
        log->log("second", "DB");
        QCOMPARE(log->rowCount(), before + 2);
        QCOMPARE(cell(0, 2), QString("second"));
        QCOMPARE(cell(1, 2), QString("first"));
        QCOMPARE(cell(0, 1), QString("DB"));
        QCOMPARE(log->item(0, 0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        const QStringList lines = fileLines();
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| DB \\| second$").match(lines.last()).hasMatch());
        // The time stamp takes the first 19 characters, ten for the date, a space and eight for
        // the time, and the table must show the same text as the file.
        QCOMPARE(lines.last().left(19), cell(0, 0));
    }

    void rowsStayWholeWhenSortedByAnotherColumn()
    {
        Logger* log = Logger::instance();
        // While sorting is on, QTableWidget moves a row as soon as the item in its sorted column
        // is set, so cells filled in one by one could end up in different rows. AAA comes before
        // the codes logged so far, which is why row 0 is expected.
        log->sortByColumn(1, Qt::AscendingOrder);
        log->log("zzz message", "AAA");
        bool found = false;
        for (int r = 0; r < log->rowCount(); ++r) {
            if (cell(r, 1) == "AAA") {
                QCOMPARE(cell(r, 2), QString("zzz message"));
                QVERIFY(!cell(r, 0).isEmpty());
                QCOMPARE(r, 0);
                found = true;
            }
        }
        QVERIFY(found);
        log->sortByColumn(0, Qt::DescendingOrder);
    }

    // Sorted by another column or the other way, a new row lands between its
    // neighbours in that order, whole, above the rows of an equal key.
    void newRowTakesItsPlaceInTheOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // The entries are logged as B, D, C1, C2 and their code ends in the first letter only, so
        // C1 and C2 have an equal key when sorted by code. The later C2 then stands above C1 in
        // both directions. Sorted by message the two differ, and C1 comes first.
        QTest::newRow("code ascending") << 1 << int(Qt::AscendingOrder) << QStringList{"B", "C2", "C1", "D"};
        QTest::newRow("code descending") << 1 << int(Qt::DescendingOrder) << QStringList{"D", "C2", "C1", "B"};
        QTest::newRow("message ascending") << 2 << int(Qt::AscendingOrder) << QStringList{"B", "C1", "C2", "D"};
    }

    void newRowTakesItsPlaceInTheOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        Logger* log = Logger::instance();
        log->sortByColumn(column, Qt::SortOrder(order));
        // The data tag keeps the entries of this round apart from those of the earlier rounds,
        // which are still in the table.
        const QString prefix = QStringLiteral("place %1 ").arg(QTest::currentDataTag());
        for (const QString& key : {"B", "D", "C1", "C2"})
            log->log(prefix + key, prefix + key.left(1));
        QStringList placed;
        int first = -1;
        for (int r = 0; r < log->rowCount(); ++r) {
            if (!cell(r, 2).startsWith(prefix))
                continue;
            if (first < 0)
                first = r;
            // Code and message both begin with the prefix, so the new rows have to form one
            // unbroken block: with first at 5, the third entry found must be in row 7.
            QCOMPARE(r, first + placed.size());
            QVERIFY(!cell(r, 0).isEmpty());
            // The code is the prefix and one more letter, so it must equal the start of the
            // message. A difference would mean that cells of two entries were mixed in one row.
            QCOMPARE(cell(r, 1), cell(r, 2).left(prefix.size() + 1));
            placed << cell(r, 2).mid(prefix.size());
        }
        // Put back before the comparison, because QCOMPARE leaves the function when it fails.
        log->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(placed, expected);
    }

    // Sorted by any column either way, the entries of the queue's thread
    // land where the view's own sort puts them, each whole in one row:
    // sorting the table again moves nothing.
    void threadEntriesKeepTheViewsOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        const char* names[] = {"time", "code", "message"};
        for (int column = 0; column < 3; ++column) {
            QTest::addRow("%s ascending", names[column]) << column << int(Qt::AscendingOrder);
            QTest::addRow("%s descending", names[column]) << column << int(Qt::DescendingOrder);
        }
    }

    void threadEntriesKeepTheViewsOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        Logger* log = Logger::instance();
        log->sortByColumn(column, Qt::SortOrder(order));
        const QString prefix = QStringLiteral("view order %1: ").arg(QTest::currentDataTag());
        // Cases, accents, digits and signs, where a plain and a collated
        // order part.
        const QStringList codes{"alpha", "Beta", "été", "_under", "Zulu", "émile", "10", "9",
                                "b", "A", "Ärger", "zeta", "Queue", "queue", "e", "f"};
        const int before = log->rowCount();
        // The lambda holds codes and prefix by reference, which works because wait() returns only
        // after the thread has finished with them.
        QThread* queue = QThread::create([&] {
            for (const QString& code : codes)
                Logger::instance()->log(prefix + code, code);
        });
        queue->start();
        queue->wait();
        delete queue;
        // The entries may still be on their way to the main thread when wait() returns.
        // QTRY_COMPARE handles events while it polls, so they can arrive.
        QTRY_COMPARE(log->rowCount(), before + codes.size());
        const auto rows = [log] {
            QStringList all;
            for (int r = 0; r < log->rowCount(); ++r)
                all << cell(r, 0) + QLatin1Char('|') + cell(r, 1) + QLatin1Char('|') + cell(r, 2);
            return all;
        };
        const QStringList shown = rows();
        int found = 0;
        for (int r = 0; r < log->rowCount(); ++r) {
            if (!cell(r, 2).startsWith(prefix))
                continue;
            ++found;
            QCOMPARE(cell(r, 2), prefix + cell(r, 1));
            QVERIFY(!cell(r, 0).isEmpty());
        }
        QCOMPARE(found, codes.size());
        // The view's own sort is stable, so rows with equal keys stay as they are and a difference
        // between the two lists means that an entry was put in the wrong place.
        log->sortItems(column, Qt::SortOrder(order));
        const QStringList sorted = rows();
        log->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(shown, sorted);
    }

    void errorsLogOnceWithCodeAndFoldedLines()
    {
        const int before = fileLines().size();
        // Catching by value copies the exception, cut down to its base Exceptions, so the single
        // new line also shows that a copy doesn't log again.
        try {
            throw GameException("two\nlines", 0);
        } catch (Exceptions e) {
            // The message keeps its line break. Only the log entry has it folded into a space,
            // which keeps one entry on one line of the file.
            QCOMPARE(e.message, QString("two\nlines"));
        }
        const QStringList lines = fileLines();
        QCOMPARE(lines.size(), before + 1);
        QVERIFY(lines.last().endsWith(" | Ex (0) | two lines"));
    }

    void wrappingLogsBothInOrder()
    {
        const int before = fileLines().size();
        try {
            try {
                throw TeamException("The team (A) already has a captain.", 401);
            } catch (const TeamException& inner) {
                // The wrapped exception has left its line by now, so the index before, the old
                // count, is the line with 401 and before + 1 the one with 666.
                throw TeamException("notice", 666);
            }
        } catch (const Exceptions& e) {
            QCOMPARE(e.code, 666);
            // Caught by reference, the exception is still a TeamException; a copy made by catching
            // Exceptions by value would fail this cast.
            QVERIFY(dynamic_cast<const TeamException*>(&e));
        }
        const QStringList lines = fileLines();
        QCOMPARE(lines.size(), before + 2);
        QVERIFY(lines[before].contains("| Ex (401) |"));
        QVERIFY(lines[before + 1].endsWith("| Ex (666) | notice"));
    }

    void entriesFromOtherThreadsAreWholeAndReachTheTable()
    {
        Logger* log = Logger::instance();
        const int rowsBefore = log->rowCount();
        const int linesBefore = fileLines().size();
        constexpr int threads = 4, perThread = 200;
        QVector<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value, since the loop goes on while the worker
            // runs. The 200 filler characters make the lines long, so that writes running into one
            // another would break the pattern checked below.
            workers.append(QThread::create([t] {
                for (int i = 0; i < perThread; ++i)
                    Logger::instance()->log(QString("worker %1 entry %2 ").arg(t).arg(i) + QString(200, 'x'), "Thread");
            }));
            workers.last()->start();
        }
        for (QThread* w : workers) {
            w->wait();
            delete w;
        }
        QTRY_COMPARE(log->rowCount(), rowsBefore + threads * perThread);
        const QStringList lines = fileLines().mid(linesBefore);
        QCOMPARE(lines.size(), threads * perThread);
        // next[t] is the entry number due from worker t. Lines of different workers may alternate,
        // but those of one worker must read 0, 1, 2 and so on.
        QVector<int> next(threads, 0);
        const QRegularExpression shape("^\\S+ \\S+ \\| Thread \\| worker (\\d) entry (\\d+) x{200}$");
        for (const QString& line : lines) {
            const auto m = shape.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]++);
        }
        // The table shows each worker's entries in call order, newest on top.
        QVector<int> last(threads, perThread);
        // last[t] starts at 200, so the topmost row of a worker must be entry 199 and the next one
        // down 198. This needs the newest-first order that the earlier tests put back.
        for (int r = 0; r < threads * perThread; ++r) {
            const auto m = QRegularExpression("^worker (\\d) entry (\\d+)").match(cell(r, 2));
            QVERIFY(m.hasMatch());
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), last[t] - 1);
            last[t]--;
        }
    }

    void sortSequences_data()
    {
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("comparisons");
        QTest::addColumn<int>("swaps");
        QTest::newRow("empty") << QVector<int>{} << "" << 0 << 0;
        QTest::newRow("one") << QVector<int>{5} << "A" << 0 << 0;
        QTest::newRow("two wrong") << QVector<int>{2, 1} << "BA" << 1 << 1;
        // The swaps (2,3), (3,0) and (2,1) take ABCD through ABDC and CBDA to CDBA. The keys come
        // out as 0, 0, 1, 1, but B now stands above A: the sort isn't stable, and this row fixes
        // how equal keys fall. The -1 leaves the comparisons uncounted.
        QTest::newRow("unstable") << QVector<int>{1, 1, 0, 0} << "CDBA" << -1 << 3;
        QTest::newRow("example") << QVector<int>{1, 2, 3, 0} << "DABC" << 6 << 3;
        QTest::newRow("sorted eight") << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8} << "ABCDEFGH" << 12 << 0;
        QTest::newRow("reverse eight") << QVector<int>{8, 7, 6, 5, 4, 3, 2, 1} << "HGFEDCBA" << 28 << 28;
    }

    void sortSequences()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(QString, result);
        QFETCH(int, comparisons);
        QFETCH(int, swaps);
        KeyTable table(keys);
        // For the empty table this is sortRows(0, 0), which must return without a comparison or a
        // swap.
        table.sortRows(0, keys.size());
        QCOMPARE(table.names(), result);
        if (comparisons >= 0)
            QCOMPARE(table.comparisons.size(), comparisons);
        QCOMPARE(table.swaps.size(), swaps);
    }

    void exactCallOrder()
    {
        KeyTable table({1, 2, 3, 0});
        table.sortRows(0, 4);
        // In this run a pair is swapped when its first row holds the smaller key. Keys 1, 2, 3, 0
        // stay as they are after (1,0), become 1, 2, 0, 3 after (3,2), then 0, 2, 1, 3 after
        // (2,0), and 0, 1, 2, 3 after (2,1).
        const QVector<QPair<int, int>> comparisons{{1, 0}, {3, 2}, {2, 0}, {3, 0}, {2, 1}, {3, 1}};
        const QVector<QPair<int, int>> swaps{{3, 2}, {2, 0}, {2, 1}};
        QCOMPARE(table.comparisons, comparisons);
        QCOMPARE(table.swaps, swaps);
        KeyTable unstable({1, 1, 0, 0});
        unstable.sortRows(0, 4);
        const QVector<QPair<int, int>> unstableSwaps{{2, 3}, {3, 0}, {2, 1}};
        QCOMPARE(unstable.swaps, unstableSwaps);
    }

    void cellsAreReadOnlyAndReplaced()
    {
        KeyTable table({1});
        table.setText(0, 1, "new", TableWidget::Left);
        QCOMPARE(table.item(0, 1)->text(), QString("new"));
        // The flags must be exactly these two: with ItemIsEditable among them the user could
        // change the cell.
        QCOMPARE(table.item(0, 1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(table.verticalHeader()->isHidden());
    }

    void iconCellsBecomeTextWhenSwappedByTheBase()
    {
        KeyTable table({2, 1});
        QPixmap pix(8, 8);
        pix.fill(Qt::red);
        table.setIcon(0, 1, QIcon(pix));
        QVERIFY(!table.item(0, 1)->icon().isNull());
        // The qualified call goes straight to the base class, past the override above. The base
        // carries over the text but not the icon, so a table that wants to keep its icons through
        // a sort needs its own swapRows().
        table.TableWidget::swapRows(0, 1);
        QVERIFY(table.item(1, 1)->icon().isNull());
        QCOMPARE(table.item(1, 1)->text(), QString());
    }

    void fontSizeReachesHeaders()
    {
        KeyTable table({1});
        QFont bold;
        bold.setBold(true);
        // Only the first header gets a font beforehand. That shows both cases: a size set within
        // an existing font, which keeps its bold, and a header that had no font of its own.
        table.horizontalHeaderItem(0)->setData(Qt::FontRole, bold);
        table.setFontSize(9.25f);
        QCOMPARE(table.font().pointSizeF(), 9.25);
        const QFont h0 = table.horizontalHeaderItem(0)->data(Qt::FontRole).value<QFont>();
        const QFont h1 = table.horizontalHeaderItem(1)->data(Qt::FontRole).value<QFont>();
        QCOMPARE(h0.pointSizeF(), 9.25);
        QVERIFY(h0.bold());
        QCOMPARE(h1.pointSizeF(), 9.25);
        QVERIFY(!h1.bold());
    }
};

QTEST_MAIN(LogTest)
#include "tst_log.moc"
