#pragma once
// Quick texts: lists of phrases a user keeps per input field and puts into the
// field with the hot key Ctrl+Shift+Enter. The holder keeps every field's list
// in one text (setvalues / getvalues); when the user changes a list, the save
// callback gets the whole text and says whether it was stored.
//
// A field's list is named by the form's name, "." and the field's name
// ("frmPunDec.mmViolation"), unless the caller names another field's list.

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QLabel;

namespace tbx {

class thintstr {
public:
    using TSaveCallback = std::function<bool(const QString& text)>;

    void setvalues(const QString& stored);
    QString getvalues() const;
    void SetOnSave(TSaveCallback cb) { onSave_ = std::move(cb); }
    TSaveCallback OnSave() const { return onSave_; }

    // Every key press of a field with quick texts comes here. On the hot key the
    // field's list is offered (and may be edited); a chosen phrase goes into the
    // field at the cursor. Gives true and sets key to 0 when it took the key.
    bool prevonkeydown(QWidget* control, int& key, Qt::KeyboardModifiers shift, const QString& caption,
                       const QString& listKey);
    // The list form itself, as the hot key opens it (for the choose buttons).
    bool ShowList(QWidget* control, const QString& caption, const QString& listKey);

    static bool IsHotKey(int key, Qt::KeyboardModifiers shift);
    static int HotKey() { return Qt::Key_Return; }
    static Qt::KeyboardModifiers HotKeyShift() { return Qt::ControlModifier | Qt::ShiftModifier; }
    // The name of a field's list.
    static QString ListKey(const QWidget* control, const QString& listKey);
    // Names the hot key in the hint of a field that has quick texts.
    static void NameHotKey(QWidget* control);

    QStringList Phrases(const QString& key) const { return lists_.value(key); }
    // Replaces a list and saves the whole text; gives the callback's answer (true without one).
    bool SetPhrases(const QString& key, const QStringList& phrases);
    bool LastSaveFailed() const { return lastSaveFailed_; }
    // What the failed save raised ("" when the callback only said no).
    QString LastSaveError() const { return lastSaveError_; }

private:
    QMap<QString, QStringList> lists_;
    TSaveCallback onSave_;
    bool lastSaveFailed_ = false;
    QString lastSaveError_;
};

// The list form of a field: choose a phrase, add, change or delete phrases.
class TfrmHintStr : public QDialog {
    Q_OBJECT
public:
    TfrmHintStr(const QString& caption, const QStringList& phrases, const QString& proposal, QWidget* parent = nullptr);
    ~TfrmHintStr() override;

    QStringList Phrases() const { return phrases_; }
    QString Chosen() const { return chosen_; }
    bool ListChanged() const { return changed_; }

    QLabel* lblCaption = nullptr;
    QListWidget* lbPhrases = nullptr;
    QLineEdit* edPhrase = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void buildUi(const QString& caption);
    void refill(int current);
    void btnSelectClick();
    void btnAddClick();
    void btnChangeClick();
    void btnDeleteClick();

    QStringList phrases_;
    QString chosen_;
    bool changed_ = false;
};

} // namespace tbx
