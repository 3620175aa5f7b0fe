#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "data/ModeloGrade.h"

// Types into a cell of a grid over a staging dataset as a person does: open the editor, type, Enter.
inline void DigitaNaGrade(QTableView *grade, int linha, const QString &campo, const QString &valor)
{
    auto *modelo = static_cast<ModeloGrade *>(grade->model());
    const QModelIndex i = modelo->index(linha, modelo->ColunaDoCampo(campo));
    grade->setCurrentIndex(i);
    grade->edit(i);
    // The editor of this cell (one closed before may still be waiting to be deleted).
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grade->viewport()->findChildren<QLineEdit *>())
        if (!e->isHidden())
            editor = e;
    ASSERT_NE(editor, nullptr) << campo.toStdString();
    editor->selectAll();
    QTest::keyClicks(editor, valor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the grid saves what was typed right after the key
}
