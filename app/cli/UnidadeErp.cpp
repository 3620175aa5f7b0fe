/*
 * Chooses where a command's ERP lives and checks that it opened. prepara must run first: it
 * registers the origin with TSessaoErp and may set LUMEXO_DRIVE_V and switch `letra` to V.
 * descricao and confere rely on that, and confere takes the data module opened on that letter.
 */
#include "app/cli/UnidadeErp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/Erro.h"
#include "erpdb/BackendPostgres.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"

bool UnidadeErp::prepara(const QString &drive, const QString &conexaoDada, QTextStream &err, const QString &ini)
{
    // An empty drive defaults to V. A letter stays as given, while a folder or a server later
    // turns `letra` into V.
    letra = drive.isEmpty() ? QStringLiteral("V") : drive;
    TSessaoErp::OrigemErp origem;
    // An explicit connection wins over --drive, and --drive wins over the INI; only without either
    // is the INI named by `ini` consulted.
    if (!conexaoDada.isEmpty()) {
        origem.tipo = TSessaoErp::OrigemErp::Tipo::Servidor;
        origem.conexao = conexaoDada;
    } else if (!drive.isEmpty()) {
        origem.tipo = TSessaoErp::OrigemErp::Tipo::Embutida;
    } else {
        origem.arquivoIni = ini;
    }
    TSessaoErp::defineOrigem(origem);
    try {
        // The chosen connection may come from the INI even when none was given.
        // ConexaoPostgres::le is called only so that a malformed connection text throws here; its
        // result is discarded.
        conexao = TSessaoErp::conexaoEscolhida();
        if (!conexao.isEmpty())
            ConexaoPostgres::le(conexao);
    } catch (const ELumexo &e) {
        err << e.Message() << "\n";
        return false;
    }
    if (!conexao.isEmpty()) {
        if (!CaminhosErp::unidadeExiste(QLatin1Char('V'))) {
            // The temporary folder lives in `vazia`, so it exists as long as this UnidadeErp
            // object.
            vazia.emplace();
            if (!vazia->isValid()) {
                err << "Não foi possível criar a pasta de trabalho temporária: " << vazia->errorString() << "\n";
                return false;
            }
            qputenv("LUMEXO_DRIVE_V", QFile::encodeName(vazia->path()));
        }
        letra = QStringLiteral("V");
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

QString UnidadeErp::descricao() const
{
    if (!conexao.isEmpty())
        return QStringLiteral("ERP: ") + ConexaoPostgres::le(conexao).descricao();
    return QStringLiteral("ERP: pasta %1 (unidade %2)").arg(QDir::toNativeSeparators(CaminhosErp::pastaDaUnidade(letra.at(0))), letra);
}

bool UnidadeErp::confere(TDM_BDE &dm, QTextStream &err) const
{
    // Complete only when the session is active and every catalog alias is available.
    bool completo = dm.Sessao().ativa();
    for (const QString &alias : CatalogoEsquema::aliases())
        completo = completo && dm.Sessao().aliasDisponivel(alias);
    if (completo)
        return true;
    if (!conexao.isEmpty()) {
        // A period is appended unless the reason already ends in ';' or '.'.
        if (dm.Sessao().ativa() && !dm.Sessao().motivoIndisponivel().isEmpty())
            err << "O ERP não pode ser usado: " << dm.Sessao().motivoIndisponivel()
                << (dm.Sessao().motivoIndisponivel().endsWith(u';') || dm.Sessao().motivoIndisponivel().endsWith(u'.') ? "" : ".") << "\n";
        else
            err << "Não foi possível abrir o ERP no servidor (" << ConexaoPostgres::le(conexao).descricao()
                << "); a mensagem acima diz por quê.\n";
        return false;
    }
    QString motivo;
    // exigeAlias stops at the first alias that throws, so `motivo` holds the message for that
    // alias only.
    try {
        for (const QString &alias : CatalogoEsquema::aliases())
            dm.Sessao().exigeAlias(alias);
    } catch (const ELumexo &e) {
        motivo = e.Message();
    }
    const QString pasta = CaminhosErp::pastaDaUnidade(letra.at(0));
    // The specific reason is shown only when the session is active and the data file exists;
    // otherwise the drive is reported as having no ERP.
    if (dm.Sessao().ativa() && !motivo.isEmpty() && QFileInfo::exists(CaminhosErp::arquivoDadosErp(pasta)))
        err << "O ERP da unidade " << letra << " (" << QDir::toNativeSeparators(pasta) << ") não pode ser usado: " << motivo << "\n";
    else
        err << "ERP não encontrado na unidade " << letra << " (" << QDir::toNativeSeparators(pasta) << ").\n";
    return false;
}
