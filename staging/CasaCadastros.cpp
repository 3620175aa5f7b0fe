/*
 * Matches an NF-e's recipient against the ERP registers of states, countries, cities and
 * customers, registers whatever is missing, and copies the customer into the staged header. Each
 * lookup first searches without a lock. On a miss, RegistraSobTrava (or its inline copy in
 * Cliente) opens a transaction only when none is open, searches again under it, and appends and
 * saves only if the row is still missing. Cidade takes its codes from the current rows of Paises
 * and Estados, which Pais and Estado leave on the matching rows. A refusal goes through falha,
 * which logs it, records it on the preparation and returns false.
 */
#include "staging/CasaCadastros.h"
#include "staging/NomeCampo.h"

#include <optional>

#include "core/Bibliot.h"
#include "core/Log.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/TransacaoErp.h"
#include "nfe/NFe.h"
#include "staging/ContextoMapeamento.h"
#include "staging/Preparacao.h"

using namespace ValoresPreparacao;

namespace {

QString S(const char *nome)
{
    return NomeCampo(nome);
}

// Saves a row just appended; a refused save is cancelled so the table is left browsing.
bool salva(TTabelaErp &tabela)
{
    if (DM_BDE->LockRecord(tabela, TTipoNaveg::tnSalvar, false))
        return true;
    tabela.Cancel();
    return false;
}

// The customer columns copied into the staged header, column then staged field.
const char *const kCamposCliente[][2] = {
    {"Codigo", "Codigo"},
    {"Tipo", "Tipo"},
    {"Nome Fantasia EmitDest", "Nome_Fantasia_EmitDest"},
    {"Razao Social", "Razao_Social"},
    {"Endereco", "Endereco"},
    {"Bairro", "Bairro"},
    {"CEP", "CEP"},
    {"Cidade", "Cidade"},
    {"UF", "UF"},
    {"Tipo Pessoa", "Tipo_Pessoa"},
    {"CGC", "CGC"},
    {"IE", "IE"},
    {"Telefone", "Telefone"},
    {"Consumidor Final", "Consumidor_Final"},
    {"Codigo do Representante", "Codigo_do_Representante"},
    {"Nome Fantasia Represent", "Nome_Fantasia_Represent"},
};

} // namespace

// Returns true when acha finds the row under the new transaction (committed at once, grava not
// called) or when grava succeeds. Returns false only when grava fails, and then the transaction it
// opened is left uncommitted.
bool RegistraSobTrava(const std::function<bool()> &acha, const std::function<bool()> &grava)
{
    TSessaoErp &sessao = DM_BDE->Sessao();
    std::optional<TTransacaoErp> transacao;
    // Under an enclosing transaction no nested one is opened and acha is skipped, so grava runs at
    // once; the caller's own search outside the lock stands in for it.
    if (sessao.profundidadeTransacao() == 0) {
        transacao.emplace(sessao);
        if (acha()) {
            transacao->commit();
            return true;
        }
    }
    if (!grava())
        return false;
    if (transacao)
        transacao->commit();
    return true;
}

TCasaCadastros::TCasaCadastros(TPreparacao &preparacao, const TNFe &documento) : p(preparacao), nfe(documento) {}

// Always returns false, so callers can end with `return falha(...)`. The flag only picks between
// an error and a warning in the text log.
bool TCasaCadastros::falha(bool erro, const QString &texto)
{
    if (erro)
        Log().Texto().Erro(texto);
    else
        Log().Texto().Atencao(texto);
    p.RegistraRecusa(texto);
    return false;
}

bool TCasaCadastros::Estado()
{
    TTabelaErp &estados = DM_BDE->Estados;
    const QString uf = nfe.Dest.EnderDest.UF.toUpper();
    if (estados.FindKey({uf}))
        return true;
    bool registrado = false;
    // existe is true when the state was found under the lock or saved. registrado is true only
    // when this call saved it, so the "cadastrado" line is logged only for a real registration.
    const bool existe = RegistraSobTrava([&] { return estados.FindKey({uf}); }, [&] {
        estados.Append();
        estados.SetValue(S("UF"), uf);
        // The recipient's state is the one its city code begins with (the access key's is the issuer's).
        const QString municipio = QString::number(nfe.Dest.EnderDest.cMun);
        // The code is taken only from a positive city code of at least two digits. For example,
        // cMun 3550308 gives "35", stored as 35.
        if (nfe.Dest.EnderDest.cMun > 0 && municipio.size() >= 2)
            estados.SetValue(S("Codigo_UF"), municipio.left(2).toInt());
        return registrado = salva(estados);
    });
    if (!existe)
        return falha(false, QStringLiteral("Estado näo cadastrado ") + uf);
    if (!registrado)
        return true;
    Log().Texto().Ok(QStringLiteral("Estado cadastrado ") + uf);
    return true;
}

bool TCasaCadastros::Pais()
{
    TTabelaErp &paises = DM_BDE->Paises;
    if (paises.FindKey({S("BRASIL")}))
        return true;
    bool registrado = false;
    const bool existe = RegistraSobTrava([&] { return paises.FindKey({S("BRASIL")}); }, [&] {
        paises.Append();
        paises.SetValue(S("Pais"), S("BRASIL"));
        paises.SetValue(S("Codigo_Pais"), 1058);
        paises.SetValue(S("Sigla_Pais"), S("BR"));
        return registrado = salva(paises);
    });
    if (!existe)
        return falha(false, QStringLiteral("País näo cadastrado BRASIL"));
    if (!registrado)
        return true;
    Log().Texto().Ok(QStringLiteral("País cadastrado BRASIL"));
    return true;
}

bool TCasaCadastros::Cidade()
{
    TDM_BDE &dm = *DM_BDE;
    TTabelaErp &cidades = dm.Cidades;
    // The register keeps the name cut to its column: search and register it as kept, or a long name
    // would never be found again.
    const QString nome = CortaParaColuna(cidades, S("Cidade"), nfe.Dest.EnderDest.xMun.toUpper());
    const QString uf = nfe.Dest.EnderDest.UF.toUpper();
    // The key is name plus state, so the same city name in two states gives two rows.
    if (cidades.FindKey({nome, uf}))
        return true;
    // Read before the lock is taken: a rollback would reset the cursors they stand on.
    const QVariant codigoPais = dm.Paises.Value(S("Codigo_Pais")), codigoUf = dm.Estados.Value(S("Codigo_UF"));
    const QVariant pais = dm.Paises.Value(S("Pais")), estado = dm.Estados.Value(S("UF"));
    bool registrado = false;
    // Inside grava the captured values are written as read before the lock, whatever the
    // transaction does to the cursors.
    const bool existe = RegistraSobTrava([&] { return cidades.FindKey({nome, uf}); }, [&] {
        cidades.Append();
        cidades.SetValue(S("Cidade"), nome);
        cidades.SetValue(S("Codigo_Cidade"), nfe.Dest.EnderDest.cMun);
        cidades.SetValue(S("Codigo_Pais"), codigoPais);
        cidades.SetValue(S("Codigo_UF"), codigoUf);
        cidades.SetValue(S("Pais"), pais);
        cidades.SetValue(S("UF"), estado);
        return registrado = salva(cidades);
    });
    if (!existe)
        return falha(false, QStringLiteral("Cidade näo cadastrada ") + nome);
    if (!registrado)
        return true;
    Log().Texto().Ok(QStringLiteral("Cidade cadastrada ") + nome);
    return true;
}

// Reads the current row of Destinat, so the customer must already be located or just saved. The
// header row is edited in place and posted once, after every column is set.
void TCasaCadastros::copiaCliente(bool clienteEncontrado)
{
    TDM_BDE &dm = *DM_BDE;
    TTabelaErp &clientes = dm.Destinat;
    TDataSetMemoria &cab = p.Datasets.NotaC();
    cab.Edit();
    for (const auto &campo : kCamposCliente) {
        const QVariant valor = clientes.Value(S(campo[0]));
        // Only the CGC column is reformatted on the way into the header; every other value is
        // copied as the register holds it.
        cab.SetValue(S(campo[1]), S(campo[1]) == u"CGC" ? QVariant(FormataCNPJCPF(valor.toString())) : valor);
    }
    if (clienteEncontrado) {
        // The configured representative replaces the customer's; its commission comes along.
        const QString representante = p.Estado.RepresentantePadrao;
        // The code is overwritten even when the configured representative is empty. The commission
        // is changed only when a non-empty code is found in Represen.
        cab.SetValue(S("Codigo_do_Representante"), representante);
        if (!representante.isEmpty() && dm.Represen.FindKey({representante}))
            cab.SetValue(S("Comissao_do_Representante"), dm.Represen.Value(S("Comissao do Representante")));
    }
    cab.Post();
}

bool TCasaCadastros::Cliente()
{
    TTabelaErp &clientes = DM_BDE->Destinat;
    // The formatted form is both the search key and the value stored on a new customer, so a later
    // Locate finds it.
    const QString cgc = FormataCNPJCPF(nfe.Dest.CNPJCPF);
    if (clientes.Locate(S("CGC"), {cgc})) {
        copiaCliente(true);
        return true;
    }
    // A new customer's code is read and the customer saved under the store's write lock, so two
    // stations registering customers at once never pick the same code nor register one twice.
    // (A dry run's transaction already holds it.)
    TSessaoErp &sessao = DM_BDE->Sessao();
    std::optional<TTransacaoErp> transacao;
    if (sessao.profundidadeTransacao() == 0) {
        transacao.emplace(sessao);
        // A second search under the lock catches a customer that another station registered after
        // the first search.
        if (clientes.Locate(S("CGC"), {cgc})) {
            transacao->commit();
            copiaCliente(true);
            return true;
        }
    }

    TEstadoUnidade &estado = p.Estado;
    estado.ProximoCodigo.clear();
    estado.ProximoCodigo = ProximoCodigoCliente();
    // An empty code or "0000" means no code is left. The return leaves the transaction uncommitted
    // and appends nothing.
    if (estado.ProximoCodigo.isEmpty() || estado.ProximoCodigo == u"0000")
        return falha(true, QStringLiteral("Fim dos códigos disponíveis! Não é possível cadastrar Cliente."));

    const TDest &dest = nfe.Dest;
    const TenderDest &ender = dest.EnderDest;
    const QString nome = dest.xNome.toUpper();
    clientes.Append();
    clientes.SetValue(S("Codigo"), estado.ProximoCodigo);
    clientes.SetValue(S("Tipo"), S("C"));
    clientes.SetValue(S("Nome Fantasia EmitDest"), nome);
    clientes.SetValue(S("Razao Social"), nome);
    // Parts are joined even when empty. For example, xLgr "RUA A", nro "10" and an empty xCpl give
    // "RUA A, 10 " with a trailing space.
    clientes.SetValue(S("Endereco"), (ender.xLgr + QStringLiteral(", ") + ender.nro + QLatin1Char(' ') + ender.xCpl).toUpper());
    clientes.SetValue(S("Bairro"), ender.xBairro.toUpper());
    clientes.SetValue(S("CEP"), FormataCEP(QString::number(ender.CEP)));
    clientes.SetValue(S("Cidade"), ender.xMun.toUpper());
    clientes.SetValue(S("UF"), ender.UF.toUpper());
    clientes.SetValue(S("CGC"), cgc);
    clientes.SetValue(S("Telefone"), ender.fone);
    clientes.SetValue(S("Situacao do Cliente"), S("BOM"));
    // The punctuation tells a CPF (first dot at position 4) from a CNPJ (position 3).
    const int ponto = int(cgc.indexOf(QLatin1Char('.'))) + 1;
    if (ponto == 4) {
        clientes.SetValue(S("Tipo Pessoa"), S("FISICA"));
        clientes.SetValue(S("IE"), S("ISENTO"));
    } else if (ponto == 3) {
        clientes.SetValue(S("Tipo Pessoa"), S("JURIDICA"));
        clientes.SetValue(S("IE"), dest.IE);
    }
    clientes.SetValue(S("Consumidor Final"), S("N"));
    clientes.SetValue(S("Data_Cadastro"), Hoje());
    clientes.SetValue(S("Inativo"), S("N"));
    clientes.SetValue(S("Pais"), S("BRASIL"));
    clientes.SetValue(S("Data da Manutencao"), Hoje());
    clientes.SetValue(S("Hora da Manutencao"), AgoraHoraMinuto());
    // A refused save returns before the commit, so the code read under the lock is not kept.
    if (!salva(clientes))
        return falha(false, QStringLiteral("Emitente näo cadastrado ") + nome);
    if (transacao)
        transacao->commit();
    Log().Texto().Ok(QStringLiteral("Emitente cadastrado ") + nome);
    // A new customer keeps its own (unset) representative; only a customer found in the register
    // takes the configured one.
    copiaCliente(false);
    return true;
}
