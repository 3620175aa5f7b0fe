#pragma once
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include "EscritorParadox.h"

// A legacy ERP drive as the tests write it: a few catalogue tables in their module folders (with
// folder and file names in mixed case, as on the Windows share), a memo file, a table the
// catalogue does not know, a folder that is no module. What each table holds is told beside it.
struct OrigemLegada {
    QString raiz;
    QString itens, duplic, destinat;

    explicit OrigemLegada(const QString &pasta);

    // Every file below the folder: relative path -> size, modification time and SHA-256.
    static QMap<QString, QString> retrato(const QString &pasta)
    {
        QMap<QString, QString> r;
        QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile arq(f);
            arq.open(QIODevice::ReadOnly);
            const QFileInfo info(f);
            r.insert(QDir(pasta).relativeFilePath(f), QStringLiteral("%1 %2 %3")
                                                          .arg(info.size())
                                                          .arg(info.lastModified().toMSecsSinceEpoch())
                                                          .arg(QString::fromLatin1(QCryptographicHash::hash(arq.readAll(), QCryptographicHash::Sha256).toHex())));
        }
        return r;
    }
};
