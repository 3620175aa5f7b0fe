/*
 * Wraps one query on a directory's alias; the constructor builds it and the destructor closes it.
 * GetDados opens it for reading and reports engine failure with a message box instead of throwing.
 * SetComando and GetMax each build a temporary TDados, so their query lives only for the call and
 * is closed on return.
 */
#include "model/Dados.h"

#include "core/Erro.h"
#include "core/Mensagens.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Dialeto.h"
#include "model/Espera.h"

TDados::TDados(TDiretorios DataBaseName, const QString &SQL)
    : F_DataBaseName(NomeAlias(DataBaseName)), F_Sql(SQL),
      Qry(std::make_unique<TQueryErp>(DM_BDE ? &DM_BDE->Sessao() : nullptr, F_DataBaseName))
{
    Qry->DisableControls();
    Qry->Close();
    Qry->SetSQL(F_Sql);
}

TDados::~TDados()
{
    Qry->Close();
}

TQueryErp &TDados::GetDados()
{
    try {
        Qry->Open();
    } catch (const ELumexo &e) {
        QString texto = QStringLiteral("Não foi possível carregar a Query");
        if (!e.Message().isEmpty())
            texto += QStringLiteral("\r\n") + e.Message();
        TMensagens::MSG_Erro(texto);
        // After the message the caller gets the query back closed; engine errors never leave this
        // method.
        Qry->Close();
    }
    return *Qry;
}

bool TDados::SetComando(TDiretorios DataBaseName, const QString &SQL)
{
    TDados dados(DataBaseName, SQL);
    TSessaoErp *sessao = DM_BDE ? &DM_BDE->Sessao() : nullptr;
    // Inside a transaction: one attempt in a savepoint of its own, and no pause while the
    // transaction holds the store (the store's own wait has already been spent).
    const bool emTransacao = sessao && sessao->ativa() && sessao->profundidadeTransacao() > 0;
    // Outside a transaction there are five attempts, with a one-second pause after each of the
    // first four failures.
    const int tentativas = emTransacao ? 1 : 5;
    for (int i = 1; i <= tentativas; ++i) {
        try {
            if (emTransacao)
                sessao->protegido([&] { dados.Qry->ExecSQL(); });
            else
                dados.Qry->ExecSQL();
            return true;
        } catch (const ELumexo &) {
            if (i < tentativas)
                Espera::Pausa(1000);
        }
    }
    return false;
}

QString TDados::GetMax(TDiretorios DataBaseName, const QString &TableName, const QString &FieldName)
{
    // The table name goes into the text as given; only the field name passes through the dialect's
    // identifier form.
    TDados dados(DataBaseName, QStringLiteral("SELECT MAX(%1.%2) FROM %1").arg(TableName, Dialeto::identificador(FieldName)));
    try {
        dados.Qry->Open();
        const QVariant v = dados.Qry->IsEmpty() ? QVariant() : dados.Qry->ValueAt(0);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return QStringLiteral("1");
        bool ok = false;
        // Example: a greatest value " 41" gives "42"; "A1" raises ELumexo, which the catch below
        // turns into the error box and empty text.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw ELumexo(QStringLiteral("\"%1\" não é um número.").arg(v.toString()));
        return QString::number(n + 1);
    } catch (const ELumexo &) {
        TMensagens::MSG_Erro(QStringLiteral("Não foi possível realizar a pesquisa"));
        return {};
    }
}
