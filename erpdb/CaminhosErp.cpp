/*
 * Maps the ERP's drive letters and Windows paths to local folders, and names the files an ERP
 * keeps below a drive folder. Every path passes through QDir::cleanPath, and nothing here creates
 * a file.
 */
#include "erpdb/CaminhosErp.h"

#include <QDir>
#include <QFileInfo>

namespace CaminhosErp {

QString pastaDaUnidade(QChar letra)
{
    const QChar maiuscula = letra.toUpper();
    // Example: letter v reads LUMEXO_DRIVE_V, and a value set there wins on every platform.
    const QByteArray nomeVar = QByteArrayLiteral("LUMEXO_DRIVE_") + QString(maiuscula).toLatin1();
    const QString definida = qEnvironmentVariable(nomeVar.constData());
    if (!definida.isEmpty())
        return QDir::cleanPath(definida);
#ifdef Q_OS_WIN
    return QString(maiuscula) + QStringLiteral(":/"); // on Windows the drive is the drive
#else
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.lumexo/drives/") + maiuscula);
#endif
}

bool unidadeExiste(QChar letra)
{
    if (!letra.isLetter())
        return false;
    return QFileInfo(pastaDaUnidade(letra)).isDir();
}

QString caminhoLocal(const QString &caminhoWindows)
{
    QString p = caminhoWindows;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: v:\Sistemas\VENDAS becomes the folder of V followed by /Sistemas/VENDAS; a path
    // without a drive letter only has its separators changed.
    if (p.size() >= 2 && p.at(0).isLetter() && p.at(1) == QLatin1Char(':'))
        return QDir::cleanPath(pastaDaUnidade(p.at(0)) + QLatin1Char('/') + p.mid(2));
    return p;
}

QString pastaDoModulo(const QString &pastaUnidade, const QString &modulo)
{
    return QDir::cleanPath(pastaUnidade + QStringLiteral("/Sistemas/") + modulo);
}

QString arquivoDadosErp(const QString &pastaUnidade)
{
    return QDir::cleanPath(pastaUnidade + QStringLiteral("/dados_erp.db"));
}

QString arquivoLayoutAntigo(const QString &pastaUnidade)
{
    const QDir sistemas(QDir::cleanPath(pastaUnidade + QStringLiteral("/Sistemas")));
    if (!sistemas.exists())
        return {};
    // Module folders are searched in name order, and the first one that holds dados.db is
    // returned.
    for (const QString &modulo : sistemas.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString arquivo = sistemas.filePath(modulo + QStringLiteral("/dados.db"));
        if (QFileInfo(arquivo).isFile())
            return arquivo;
    }
    return {};
}

QString arquivoControleRede(const QString &pastaUnidade)
{
    return QDir::cleanPath(pastaUnidade + QStringLiteral("/controle_rede.db"));
}

} // namespace CaminhosErp
