#pragma once

#include <QProcess>
#include <QString>

class TDatabase;

namespace zdtest {

// Fills table link of a database of this program with `rows` rows (GroupId 1, Title "t" and
// the row's number from 1) of some `bytes` each, as the years fill a company's database.
void addLinkRows(TDatabase &db, int rows, int bytes);

// A second program that saves into an SQLite database file while it lives, as another
// clerk's program does: one row of table link a transaction, every few milliseconds, its
// GroupId `group`, its Title "w" and the number of the save (from 0). It stops by itself
// after `most` saves or twenty minutes, and when it is destroyed. With a connection per row it
// opens the file for each save and closes it again, a save every 20 ms (or back to back), as
// the sqlite3 shell run once per row does; its rows then hold some 3 KB each, so that every
// save takes new pages.
class WritingProgram
{
public:
    enum Connection { OneConnection, ConnectionPerRow, ConnectionPerRowAtOnce };
    explicit WritingProgram(const QString &file, int most = 100000,
                            Connection connection = OneConnection, int group = 9);
    ~WritingProgram();
    WritingProgram(const WritingProgram &) = delete;
    WritingProgram &operator=(const WritingProgram &) = delete;

    // Waits until it has saved `count` rows, minutes by the count at most; false (its error
    // output then in the test's log) when it ended or the wait ran out before.
    bool waitForSaves(int count);
    // How many rows it has saved by now.
    int saves();
    // Stops it and returns how many rows it saved.
    int stop();

private:
    QProcess m_process;
    int m_saved = 0;
    void readSaves();
};

} // namespace zdtest
