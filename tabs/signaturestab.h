#ifndef SIGNATURESTAB_H
#define SIGNATURESTAB_H

#include "tab.h"

class Game;
class SignatureInfo;
class SignaturesTableWidget;

// The signature slots of the sheet, in step with the coaches, the official
// scorer, the referees and the supervisors of the game; takes every
// signature through the signature dialog and announces it with
// sheetSigned().
class SignaturesTab : public Tab
{
    Q_OBJECT

public:
    explicit SignaturesTab(Game* game);
    ~SignaturesTab() override;

    void setFontSize(const float& size) override;
    void setEditable(bool editable) override;
    int typeOfRow(int row) const;
    int rowOfType(int type) const;

    SignaturesTableWidget* table = nullptr;
    Game* game = nullptr;
    SignatureInfo* signatureInfo = nullptr;

signals:
    void sheetSigned();

public slots:
    void update();
    void addReferee();
    void addSupervisor();
    void removeReferee();
    void removeSupervisor();
    void addSignature(int license);

private slots:
    void addSignature();
    void selectRow(int row, int column) override;

private:
    void signWithDialog();
    // The slot rows for the present numbers of referees and supervisors,
    // then the stored signatures.
    void buildRows();
    void fillRows();
    bool twoReferees() const;
    int supervisorCount() const;

    // The layout the rows were built or changed for.
    bool rowsForTwoReferees = false;
    int supervisorRows = 0;
};

#endif // SIGNATURESTAB_H
