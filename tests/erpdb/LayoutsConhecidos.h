/*
 * Holds, as plain C strings, the exact layout of five ERP tables, each under its alias: the
 * columns in order with their names, types and text widths, and the columns of the primary key.
 * Each entry packs its key and its columns into '|'-separated text, and each column splits once
 * more on its ':' into name and type. The array is a C++17 inline variable, so every file that
 * includes the header refers to the same single object and no separate definition is needed.
 */
#pragma once
// Layouts of the five ERP tables whose columns are fixed exactly: name and type letter plus width
// ("A4", "I", "N", "$", "D", "M", "S"), in column order, and the primary key.

struct LayoutConhecido {
    // Four entries share N_VENDAS, so an entry is told apart only by alias and tabela together;
    // each such pair occurs exactly once in the array.
    const char *alias;
    // Table name in upper case: NOTAC, NOTAI, NOTAR and NOTAV under N_VENDAS, and LOGNET under
    // N_CADASTRO.
    const char *tabela;
    // In every entry the key names the leading columns of colunas, in the same order: NOTAI's four
    // key columns are its first four columns, and LOGNET's two are Chapa and NConexao.
    const char *chave;   // key columns joined by '|'
    const char *colunas; // "name:type" joined by '|'
};

// Entries are grouped by alias but not sorted, so finding one by name means scanning all five.
// NOTAI lists 96 columns, the fourth being Item do Documento of type I.
inline const LayoutConhecido kLayoutsConhecidos[] = {
    {"N_VENDAS", "NOTAC", "Codigo da Empresa|Numero do Documento|Serie do Documento",
     "Codigo da Empresa:A4|Numero do Documento:A6|Serie do Documento:A4|Nome Fantasia Empresa:A20|"
     "Codigo do Documento:A4|Tipo do Documento:A4|Data de Emissao:D|Data de Saida:D|Hora de Saida:A5|"
     "Codigo:A4|Tipo:A1|Nome Fantasia EmitDest:A20|Razao Social:A40|Endereco:A40|Bairro:A20|CEP:A10|"
     "Cidade:A20|UF:A2|Tipo Pessoa:A10|CGC:A18|IE:A15|Telefone:A20|ISUFRAMA:A9|Consumidor Final:A1|"
     "Codigo do Representante:A4|Nome Fantasia Represent:A20|Comissao do Representante:N|"
     "Condicao de Pagamento:A2|Descricao CondPagto:A20|Numero de Parcelas:I|Tipo de Pagamento:A1|"
     "Composicao de Dias:A50|Forma de Pagamento:A2|Codigo da Tabela:A5|Codigo da Destinacao:A3|"
     "Descricao da Destinacao:A20|CFO:A4|Tipo Movimento Estoque:A1|Atualiza Estoque:A1|"
     "Checa Estoque Negativo:A1|IndPres:A1|Codigo da Transportadora:A4|Nome Fantasia Transport:A20|"
     "Placa do Veiculo:A10|UF Veiculo:A2|RNTC Veiculo:A20|Frete por Conta:A1|Valor Frete Cotado:$|"
     "Valor Mercadoria:$|Taxa de Desconto:N|Valor do Desconto:$|Valor Desconto:$|"
     "Valor Mercadoria Liquido:$|Valor Servico:$|Taxa de Desconto Servico:N|Valor do Desconto Servico:$|"
     "Valor Desconto Servico:$|Valor Servico Liquido:$|Valor Mercadoria_Servico:$|"
     "Valor Desconto NTributado:$|Valor BCICMS:$|Valor ICMS:$|Valor BCSubstituicao ICMS:$|"
     "Valor Substituicao ICMS:$|Valor BCISSQN:$|Valor ISSQN:$|Valor IPI:$|Valor IR:$|Valor INSS:$|"
     "Valor II:$|Valor PIS:$|Valor COFINS:$|Valor do Frete:$|Valor do Seguro:$|Valor Despesas Acessorias:$|"
     "Valor Nota Fiscal:$|Valor TotTributos:$|Valor IPI Devolvido:$|Valor ICMS_UFDest:$|"
     "Valor ICMS_UFRemet:$|Valor FCP:$|Valor FCP_UFDest:$|Valor FCP_Ret_ST:$|Valor FCP_Ret_Ant_ST:$|"
     "Valor Recebimento:$|Valor Troco:$|Valor Devolucao:$|Valor DebitoCredito:$|Valor TC:$|"
     "Frete Incluso na Nota:A1|Aliquota BCFrete Nota:N|Aliquota BCICMS Frete:N|Aliquota de ICMS Frete:N|"
     "Cfo Frete:A4|Numero de Volumes:I|Peso Bruto:N|Peso Liquido:N|Numero do Pedido:A6|"
     "Numero do Orcamento:A6|Numero da OS:A6|Numero_Carregamento:A6|Numero da Expedicao:A6|"
     "Origem da Expedicao:A2|Origem do Pedido:A6|Numero Lancamento Cheque:N|Numero Pedido_Orcamento:A6|"
     "Numero DAV_PreVenda:A15|Entrega:A1|Exportado_Caixa:A1|Data de Acerto:D|Comissao Paga:A1|"
     "Cupom Fiscal Faturado:A1|Observacao na Nota Fiscal:M|Nome do Autorizado:A40|CPF do Autorizado:A18|"
     "Data da Autorizacao:D|Codigo da Conta:A4|Codigo_Usuario:A4|Data_Inclusao:D|Hora_Inclusao:A5|"
     "Numero_Controle_Dia:A6|Chave_Acesso_NFe:A44|Sistema Gerador:A2|Numero da OF:A6|Situacao:A1|"
     "Numero Frete Cotacao:A12"},
    {"N_VENDAS", "NOTAI", "Codigo da Empresa|Numero do Documento|Serie do Documento|Item do Documento",
     "Codigo da Empresa:A4|Numero do Documento:A6|Serie do Documento:A4|Item do Documento:I|"
     "Numero Pedido_Orcamento:A6|Item Pedido_Orcamento:I|Tipo do Item:A1|Codigo do Item:A10|"
     "Descricao do Item:A100|Codigo da Cor_Tecido:A4|Descricao da Cor_Tecido:A20|Tamanho:A2|Quantidade:N|"
     "Unidade Fiscal:A4|Preco Unitario:$|Tipo Desconto Item:A1|Taxa Desconto Unitario:N|"
     "Valor Desconto Unitario:$|Valor Desconto Item:$|Preco Total:$|Preco Unitario Tabela:$|"
     "Custo Medio Unitario:$|CFO:A4|NCM:A8|Tipo Tributacao:A3|CSOSN:A3|Tributacao de ICMS:A1|"
     "ICMS_Modalidade:A1|Aliquota Reduzida BCICMS:N|ICMS_BC:$|Aliquota de ICMS:N|Valor do ICMS:$|"
     "ICMS_CredSN_Aliquota:N|ICMS_CredSN_Valor:$|ICMS_Valor_Desonerado:$|ICMS_Motivo_Desoneracao:A2|"
     "ICMS_Diferido_VrOperacao:$|ICMS_Diferido_Aliquota:N|ICMS_Diferido_Valor:$|Codigo MVA:A3|MVA:N|"
     "ICMS_ST_ModalidadeBC:A1|ICMS_ST_Aliquota Reduzida:N|ICMS_ST_BC:$|ICMS_ST_Aliquota:N|ICMS_ST_Valor:$|"
     "ICMS_ST_BC_Retido:$|ICMS_ST_Valor_Retido:$|Tributacao de IPI:A1|IPI_CST:A2|Aliquota Reduzida BCIPI:N|"
     "IPI_BC:$|Aliquota de IPI:N|Valor do IPI:$|Valor IPI por Unidade:$|Tributacao de ISSQN:A1|ISSQN_BC:$|"
     "Aliquota de ISSQN:N|Valor do ISSQN:$|Codigo_Servico:N|ISSQN_UF:A2|ISSQN_Municipio:N|PIS_CST:A2|"
     "PIS_BC:$|PIS_Aliquota:N|PIS_Valor:$|COFINS_CST:A2|COFINS_BC:$|COFINS_Aliquota:N|COFINS_Valor:$|"
     "II_BC:$|II_Valor Imposto:$|II_Valor DespAduan:$|II_Valor IOF:$|Taxa Desconto Total:N|"
     "Valor Desconto Total:$|Valor Frete Total:$|Valor Seguro Total:$|Valor OutDesp Total:$|Peso Liquido:N|"
     "Peso Embalagem:N|Volumes:N|Comissao do Item:N|Codigo da Tabela:A5|Entrega:A1|Data a Entregar:D|"
     "Data de Entrega:D|Lookup_TabPreco_CondPagto:A5|Informacoes_Adicionais:M|Situacao_Item:A1|"
     "Item do Pedido Agrupado:A1|IPI Devolvido_Porcentagem:N|IPI Devolvido_Valor:$|Valor TotTributos:$|"
     "Numero_Pedido_Compra:A15|Item_Pedido_Compra:I"},
    {"N_VENDAS", "NOTAR", "Codigo da Empresa|Numero do Documento|Serie do Documento|Sequencia",
     "Codigo da Empresa:A4|Numero do Documento:A6|Serie do Documento:A4|Sequencia:I|Modelo_Documento:A2|"
     "Data_Documento:D|Numero_Documento:A9|Serie_Documento:A4|SubSerie_Documento:A4|Codigo_Participante:A4|"
     "Nome_Participante:A40|UF:A2|CNPJ_CPF:A18|IE:A15|Chave_Acesso:A44|Numero_ECF:A3|Numero_Serie_ECF:A20|"
     "Valor:$|IND_EMIT:A1"},
    {"N_VENDAS", "NOTAV", "Codigo da Empresa|Numero do Documento|Serie do Documento|Sequencia",
     "Codigo da Empresa:A4|Numero do Documento:A6|Serie do Documento:A4|Sequencia:A2|Numero de Dias:I|"
     "Data:D|Valor:$|Forma de Pagamento:A2|Codigo_Banco:A4|Nome_Banco:A20|Agencia:A6|Numero_Conta:A10|"
     "Numero_Cheque:A10|CPF:A18|Tipo_Emitente:A8|Titular_Cheque:A40|Cidade:A20|UF:A2|Observacao:A70|"
     "Numero do Cartao:A30|Nome do Cartao:A15|Valor da Comissao:$|Codigo CMC7:A35|Duplicata_VrOriginal:$|"
     "Duplicata_VrDesconto:$|Duplicata_DtLimDesconto:D|Codigo da Conta:A4"},
    {"N_CADASTRO", "LOGNET", "Chapa|NConexao",
     "Chapa:A4|NConexao:S|Nome:A30|Estacao:A20|Login:A14|Data:D|Hora:A5|Avisar_Supervisor:A1|"
     "Supervisor_Avisado:A1|Data_Rotina:D|Hora_Rotina:A5|Rotina:A100"},
};
