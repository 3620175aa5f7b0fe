#include "app/cli/UnidadeErp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/Erro.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/BackendPostgres.h"

bool UnidadeErp::prepara(const QString &drive, const QString &conexao, QTextStream &err)
{
    letra = drive.isEmpty() ? QStringLiteral("V") : drive;
    if (!conexao.isEmpty()) {
        try {
            ConexaoPostgres::le(conexao);
        } catch (const ELumexo &e) {
            err << e.Message() << "\n";
            return false;
        }
        // The data module opens the server named here instead of the drive's embedded ERP.
        qputenv("LUMEXO_ERP_CONEXAO", conexao.toUtf8());
        if (!CaminhosErp::unidadeExiste(QLatin1Char('V'))) {
            vazia.emplace();
            if (!vazia->isValid()) {
                err << "Não foi possível criar a pasta de trabalho temporária: " << vazia->errorString() << "\n";
                return false;
            }
            qputenv("LUMEXO_DRIVE_V", QFile::encodeName(vazia->path()));
        }
    } else if (!(letra.size() == 1 && letra.at(0).isLetter())) {
        const QString pasta = QFileInfo(drive).absoluteFilePath();
        if (!QFileInfo(pasta).isDir()) {
            err << "ERP não encontrado: a pasta " << QDir::toNativeSeparators(pasta) << " não existe.\n";
            return false;
        }
        qputenv("LUMEXO_DRIVE_V", QFile::encodeName(pasta));
        letra = QStringLiteral("V");
    }
    return true;
}

bool UnidadeErp::confere(TDM_BDE &dm, const QString &conexao, QTextStream &err) const
{
    bool completo = dm.Sessao().ativa();
    for (const QString &alias : CatalogoEsquema::aliases())
        completo = completo && dm.Sessao().aliasDisponivel(alias);
    if (completo)
        return true;
    if (!conexao.isEmpty()) {
        err << "Não foi possível abrir o ERP no servidor (" << ConexaoPostgres::le(conexao).descricao()
            << "); a mensagem acima diz por quê.\n";
        return false;
    }
    QString motivo;
    try {
        for (const QString &alias : CatalogoEsquema::aliases())
            dm.Sessao().exigeAlias(alias);
    } catch (const ELumexo &e) {
        motivo = e.Message();
    }
    const QString pasta = CaminhosErp::pastaDaUnidade(letra.at(0));
    if (dm.Sessao().ativa() && !motivo.isEmpty() && QFileInfo::exists(CaminhosErp::arquivoDadosErp(pasta)))
        err << "O ERP da unidade " << letra << " (" << QDir::toNativeSeparators(pasta) << ") não pode ser usado: " << motivo << "\n";
    else
        err << "ERP não encontrado na unidade " << letra << " (" << QDir::toNativeSeparators(pasta) << ").\n";
    return false;
}
