#ifndef SIGNATURESTABLEWIDGET_H
#define SIGNATURESTABLEWIDGET_H

#include "tablewidget.h"

#include <QIcon>
#include <QMap>
#include <QString>

class Game;
class Signature;

// One row per signature slot of the sheet: function, licence and short name
// of who signs or has signed it, and a mark on every signed row. Rows 0 to 3
// are COCA, COCB, SCOF and REFA; REFB follows only with two referees, then
// the supervisor rows.
class SignaturesTableWidget : public TableWidget
{
public:
    explicit SignaturesTableWidget(Game* game);

    int rowOfType(int type) const;
    void fillRow(int row, Signature* signature, int type);
    void insertTypeRow(Signature* signature, int type);
    void removeTypeRow(int row);
    void setSignature(Signature* signature);

    void swapRows(int rowA, int rowB) override;
    bool lessThan(int rowA, int rowB) override;

private:
    bool hasMark(int row) const;

    Game* game;
    QMap<int, Signature*> rowSignatures;
    // Row -> the signature type it stands for.
    QMap<int, int> rowTypes;
    QIcon signedIcon;
    QMap<int, QString> functionNames;
};

#endif // SIGNATURESTABLEWIDGET_H
