/*
 * Presents the users file as a five-column table for Qt views. Each reset (showAll, showEditable,
 * reload) rereads the whole list through readRows into m_rows, filtered by the editing flag. In
 * editing, rowCount adds one blank row past m_rows. setData turns an edit of that blank row into
 * UsersFile::add, and an edit of any other row into updateAndResetPassword with the reset password
 * kept by showEditable. Password hashes stay in m_rows and only decide whether the mask shows.
 */
#include "shell/ui/users_model.h"

#include "store/formats.h"

namespace lumo {

UsersModel::UsersModel(UsersFile *users, QObject *parent)
    : QAbstractTableModel(parent)
    , m_users(users) {
    showAll();
}

QString UsersModel::levelRefusal() {
    return QStringLiteral("Only numeric values [1 to 5] are allowed here. -Duvevivir");
}

void UsersModel::readRows() {
    // Cleared before the null check so that a model without a file, or one whose read fails,
    // reports zero rows rather than stale ones.
    m_rows.clear();
    if (!m_users)
        return;
    // A list that cannot be read shows empty.
    auto all = m_users->all();
    if (!all)
        return;
    for (const UserRow &r : *all) {
        // Only in editing is the built-in account left out, matched without regard to case, so it
        // can be neither changed nor reset from this list.
        if (m_editing &&
            r.userName.compare(QLatin1String(kBuiltInAccount), Qt::CaseInsensitive) == 0)
            continue;
        m_rows << r;
    }
}

void UsersModel::showAll() {
    beginResetModel();
    m_editing = false;
    readRows();
    endResetModel();
}

void UsersModel::showEditable(const QString &resetPassword) {
    beginResetModel();
    m_editing = true;
    m_resetPassword = resetPassword;
    readRows();
    endResetModel();
}

void UsersModel::reload() {
    beginResetModel();
    readRows();
    endResetModel();
}

int UsersModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    // Example: three stored users in editing give four rows, index 3 being the blank row for a new
    // user; read-only mode gives three.
    return int(m_rows.size()) + (m_editing ? 1 : 0);
}

int UsersModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString UsersModel::cellText(const UserRow &row, int column) const {
    switch (column) {
    case UserName:
        return row.userName;
    case RealName:
        return row.realName;
    case Password:
        // A user without a stored hash shows an empty cell, anyone else the fixed mask; the hash
        // itself is never returned.
        return row.passwordHash.isEmpty() ? QString() : passwordMask();
    case Level:
        return QString::number(row.level);
    case UserCode:
        return row.nameCode;
    default:
        return {};
    }
}

QVariant UsersModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= m_rows.size())
        return QString(); // the row for a new user
    return cellText(m_rows[index.row()], index.column());
}

bool UsersModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Password cells are never written here; a password changes only as the side effect of a row
    // change.
    if (!m_editing || !m_users || role != Qt::EditRole || !index.isValid() ||
        index.column() == Password)
        return false;
    const QString text = CleanEntry(value.toString());
    const bool newRow = index.row() >= m_rows.size();
    // A new row starts from a default UserRow, so a user created by typing only a name gets level
    // 0 and empty other fields.
    UserRow row = newRow ? UserRow() : m_rows[index.row()];
    const UserRow before = row;

    switch (index.column()) {
    case UserName:
        row.userName = text;
        break;
    case RealName:
        row.realName = text;
        break;
    case UserCode:
        row.nameCode = text;
        break;
    case Level: {
        bool numeric = false;
        const int level = text.toInt(&numeric);
        // Example: "0", "6" or "abc" are refused and the cell keeps its value; "1" to "5" pass.
        if (!numeric || level < 1 || level > 5) {
            emit refused(levelRefusal());
            return false;
        }
        row.level = level;
        break;
    }
    default:
        return false;
    }
    // Retyping the same value on an existing row writes nothing, so its password is not reset.
    if (!newRow && row.userName == before.userName && row.realName == before.realName &&
        row.level == before.level && row.nameCode == before.nameCode)
        return false;

    if (newRow) {
        auto id = m_users->add(row, m_resetPassword);
        if (!id) {
            emit failed(id.error());
            return false;
        }
        row.rowId = *id;
        // The stored row, with its hash: the mask shows that a password is set.
        auto stored = m_users->all();
        if (stored)
            for (const UserRow &r : *stored)
                if (r.rowId == row.rowId)
                    row = r;
        const int at = int(m_rows.size());
        // The new user takes the blank row's index `at` and a fresh blank row appears at at+1.
        // Example: with three users, typing into row 3 stores the user at index 3 and the blank
        // row moves to 4.
        beginInsertRows({}, at + 1, at + 1); // a fresh empty row below the new user
        m_rows << row;
        endInsertRows();
        emit dataChanged(this->index(at, 0), this->index(at, ColumnCount - 1));
        return true;
    }

    // A user whose row the supervisor changes signs in with the reset password next time.
    if (Status s = m_users->updateAndResetPassword(row, m_resetPassword); !s) {
        emit failed(s.error());
        return false;
    }
    m_rows[index.row()] = row;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}

QVariant UsersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case UserName:
        return QStringLiteral("User Name");
    case RealName:
        return QStringLiteral("Real Name");
    case Password:
        return QStringLiteral("Password");
    case Level:
        return QStringLiteral("Level");
    case UserCode:
        return QStringLiteral("User Code");
    default:
        return {};
    }
}

Qt::ItemFlags UsersModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only mode marks nothing editable, and the Password column never is.
    if (m_editing && index.column() != Password)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace lumo
