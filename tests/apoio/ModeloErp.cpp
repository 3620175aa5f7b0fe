/*
 * Creates the empty ERP once per test program in a static temporary folder, then copies its files,
 * hidden ones and those in subfolders included, into each test's folder.
 */
#include "ModeloErp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "erpdb/CriaErp.h"

namespace ModeloErp {

QString pasta()
{
    // Function-local statics: the creation runs on the first call only, and the folder lasts until
    // the program ends.
    static QTemporaryDir dir;
    static const QString erp = [] {
        const QString p = dir.path() + QStringLiteral("/erp");
        CriaErp::criar(p);
        return p;
    }();
    return erp;
}

void copiaPara(const QString &destino)
{
    const QString origem = pasta();
    QDir().mkpath(destino);
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // Removing the model folder's prefix leaves the same relative path, which is placed under
        // destino.
        const QString alvo = destino + arquivo.mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).path());
        if (!QFile::copy(arquivo, alvo))
            ADD_FAILURE() << "não copiou " << arquivo.toStdString() << " para " << alvo.toStdString();
    }
}

} // namespace ModeloErp
