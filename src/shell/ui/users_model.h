#pragma once

#include "shell/users.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace lumo {

// The user list of the administration window. Read-only it shows every user; in editing it
// shows everybody but the built-in account, with one empty row at the end that becomes a new
// user when a cell of it is filled. No password ever leaves the file: the column shows a mask.
class UsersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { UserName, RealName, Password, Level, UserCode, ColumnCount };

    // `users` may be null (the file could not be opened): the list stays empty.
    explicit UsersModel(UsersFile *users, QObject *parent = nullptr);

    // Every user, read-only, levels descending and then user name.
    void showAll();
    // Everybody but the built-in account, editable. A changed row, and a new one, get
    // `resetPassword` as their password.
    void showEditable(const QString &resetPassword);
    bool editing() const { return m_editing; }
    // Reads the rows again in the present state.
    void reload();

    const QList<UserRow> &rows() const { return m_rows; }
    static QString passwordMask() { return QStringLiteral("********"); }
    static QString levelRefusal();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A typed value that the list does not take (the level); the change is dropped.
    void refused(const QString &message);
    // The file did not take a change; the row shows what is stored.
    void failed(const QString &message);

private:
    QString cellText(const UserRow &row, int column) const;
    void readRows();

    UsersFile *m_users = nullptr;
    QList<UserRow> m_rows;
    bool m_editing = false;
    QString m_resetPassword;
};

} // namespace lumo
