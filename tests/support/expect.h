#ifndef EXPECT_H
#define EXPECT_H

#include <QString>
#include <QtTest>

// Runs the statement and hands back the error of type E that it raised; a
// statement that raises nothing fails the test.
template <typename E, typename F>
E expectThrow(F statement)
{
    try {
        statement();
    } catch (const E& e) {
        return e;
    }
    QTest::qFail("no error was raised", __FILE__, __LINE__);
    return E(QString(), -1);
}

#endif // EXPECT_H
