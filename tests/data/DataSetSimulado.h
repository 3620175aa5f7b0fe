/*
 * Gives a Google Mock double of the TDataSet interface, so routines that take only that interface
 * can be run without a real table. Each overridden member is a mock method whose answers and
 * expected calls a test sets. Wrapped in StrictMock, any call the test did not expect fails it.
 */
#pragma once
#include "data/DataSet.h"

#include <gmock/gmock.h>

// A dataset known only through the shared interface (stands for the ERP table cursor).
class DataSetSimulado : public TDataSet {
public:
    MOCK_METHOD(TDataSetState, State, (), (const, override));
    MOCK_METHOD(QList<TFieldDef>, FieldDefs, (), (const, override));
    MOCK_METHOD(int, FieldIndex, (const QString &), (const, override));
    MOCK_METHOD(QVariant, Value, (const QString &), (const, override));
    MOCK_METHOD(void, SetValue, (const QString &, const QVariant &), (override));
    MOCK_METHOD(void, First, (), (override));
    MOCK_METHOD(void, Next, (), (override));
    MOCK_METHOD(void, Prior, (), (override));
    MOCK_METHOD(void, Last, (), (override));
    MOCK_METHOD(bool, Eof, (), (const, override));
    MOCK_METHOD(bool, Bof, (), (const, override));
    MOCK_METHOD(bool, IsEmpty, (), (const, override));
    MOCK_METHOD(void, Append, (), (override));
    MOCK_METHOD(void, Edit, (), (override));
    MOCK_METHOD(void, Post, (), (override));
    MOCK_METHOD(void, Cancel, (), (override));
    MOCK_METHOD(void, Delete, (), (override));
    MOCK_METHOD(bool, Locate, (const QString &, const QVariantList &, int), (override));
};

