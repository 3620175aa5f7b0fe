#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// State of a dataset, as the system tests it (dsBrowse, dsEdit, dsInsert).
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Field kinds a dataset holds. Currency is fixed point with four decimals (Currency in core).
enum class TFieldType { ftString, ftSmallint, ftInteger, ftFloat, ftCurrency, ftDate, ftDateTime, ftBoolean, ftMemo };

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0; // characters, for ftString
};

// Options of Locate.
enum class TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

// The interface shared by the in-memory dataset and the ERP table cursor, so that the dataset
// routines (EditaSeNecessario, ...) and the data-access code work on both.
// Values travel as QVariant: QString, int/qint64, double, Currency (registered metatype),
// QDate/QDateTime, bool; a null QVariant is an empty field.
// Misuse (unknown field, post while browsing) throws ELumexo with a Portuguese message.
class TDataSet {
public:
    virtual ~TDataSet() = default;

    virtual TDataSetState State() const = 0;
    bool Active() const { return State() != TDataSetState::dsInactive; }

    // Field definitions; for the in-memory dataset, those its next CreateDataSet uses (the same
    // as its data fields once created).
    virtual QList<TFieldDef> FieldDefs() const = 0;
    // -1 when the dataset has no such field (names compared as the implementation defines).
    virtual int FieldIndex(const QString &name) const = 0;
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }

    virtual QVariant Value(const QString &field) const = 0;
    virtual void SetValue(const QString &field, const QVariant &value) = 0;
    virtual bool IsNull(const QString &field) const { return Value(field).isNull(); }

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual void Last() = 0;
    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    virtual bool IsEmpty() const = 0;

    virtual void Append() = 0;
    virtual void Edit() = 0;
    virtual void Post() = 0;
    virtual void Cancel() = 0;
    virtual void Delete() = 0;

    // Moves to the first row whose fields (';'-separated list) equal the values; false leaves the row.
    virtual bool Locate(const QString &fields, const QVariantList &values, int options = 0) = 0;

    // Suspends display notifications until the matching EnableControls; calls nest.
    // A dataset without displays may ignore them.
    virtual void DisableControls() {}
    virtual void EnableControls() {}

    // Value of `resultField` in the first row whose `keyFields` equal `keyValues`; null when none.
    // This default goes through Locate and so moves the current row; implementations that can
    // search without moving override it.
    virtual QVariant Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField)
    {
        return Locate(keyFields, keyValues) ? Value(resultField) : QVariant();
    }
};
